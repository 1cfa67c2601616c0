// Keeps the last message the game sent to the Java side, for the JNI fuzz target to read back.
import com.Brindlewox.MarigoldParade.AndroidNDKHelper;

public final class JniFuzzEcho implements AndroidNDKHelper.Listener {
    public static String last;
    public static int count;

    @Override
    public void onMessage(String json) {
        last = json;
        count++;
    }

    public static void install() {
        AndroidNDKHelper.setListener(new JniFuzzEcho());
    }
}
