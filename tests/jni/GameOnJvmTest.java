// Plays a few seconds of the real game through libmarigold and MarigoldNative on a JVM, as the
// app's activity would. Arguments: the data folder and an empty writable folder.
// Prints "game on jvm: ok" and exits 0 when every check holds.
import com.Brindlewox.MarigoldParade.AndroidNDKHelper;
import com.Brindlewox.MarigoldParade.MarigoldNative;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

public final class GameOnJvmTest {
    static final int W = 800, H = 480;  // not the design size, so the stretch is exercised

    static final List<String> messages = new CopyOnWriteArrayList<>();
    static final List<String> messageThreads = new CopyOnWriteArrayList<>();
    static int failures = 0;

    static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.out.println("FAILED: " + what);
        }
    }

    static void play(double seconds) {
        // Steps of uneven length, as frame callbacks arrive; 20 ms and 80 ms make 0.1 s.
        for (int i = 0; i < Math.round(seconds * 10); i++) {
            MarigoldNative.tick(0.02);
            MarigoldNative.tick(0.08);
        }
    }

    // Share of pixels that are not black; every pixel must be opaque.
    static double litShare(int[] px, String what) {
        int lit = 0;
        boolean opaque = true;
        for (int p : px) {
            if ((p >>> 24) != 0xFF) opaque = false;
            if ((p & 0xFFFFFF) != 0) lit++;
        }
        check(opaque, what + ": every pixel opaque");
        return (double) lit / px.length;
    }

    static boolean sent(String name) {
        String needle = "\"calling_method_name\":\"" + name + "\"";
        for (String m : messages)
            if (m.contains(needle)) return true;
        return false;
    }

    public static void main(String[] args) throws Exception {
        String data = args[0];
        String writable = args[1];
        System.loadLibrary("marigold");

        // Before start: ignored with a log line, no crash.
        MarigoldNative.tick(0.1);
        MarigoldNative.touch(MarigoldNative.TOUCH_BEGAN, 0, 10, 10);
        MarigoldNative.back();
        MarigoldNative.pause();
        check(!MarigoldNative.frame(new int[4]), "no frame before start");
        check(!MarigoldNative.hasEnded(), "not ended before start");
        check(MarigoldNative.frameWidth() == 0, "no frame size before start");
        MarigoldNative.surfaceCreated();  // a GLSurfaceView's first surface comes before start: quiet
        MarigoldNative.surfaceChanged(W, H);
        check(!MarigoldNative.drawFrame(0.1), "no GL frame before start");

        // Folders and sizes it cannot use.
        check(!MarigoldNative.start(data + "/missing", writable, W, H), "missing resource folder refused");
        check(!MarigoldNative.start(data, writable + "/missing", W, H), "missing writable folder refused");
        check(!MarigoldNative.start(null, writable, W, H), "null folder refused");
        check(!MarigoldNative.start(data, writable, 0, H), "empty frame refused");

        AndroidNDKHelper.setListener(json -> {
            messageThreads.add(Thread.currentThread().getName());
            messages.add(json);
        });
        MarigoldNative.setLanguage("de-DE");  // the phone's language, given before start as the renderer does
        MarigoldNative.setTouchHelper(false);  // the play switches, given before start (off: the game as usual)
        MarigoldNative.setCalm(false);
        check(MarigoldNative.start(data, writable, W, H), "start");
        check(MarigoldNative.start(data, writable, W, H), "a second start keeps the running game");
        check(MarigoldNative.frameWidth() == W && MarigoldNative.frameHeight() == H, "frame size");

        // The launch: policy, splash, then the main menu.
        play(7);
        int[] px = new int[W * H];
        check(MarigoldNative.frame(px), "frame after 7 s");
        check(litShare(px, "main menu") > 0.25, "the main menu is drawn, not black");
        check(sent("loadAdMobBanner") || sent("hideAd"), "the launch talked to the app: " + messages);
        String main = Thread.currentThread().getName();
        check(!messageThreads.isEmpty() && Collections.frequency(messageThreads, main) == messageThreads.size(),
              "messages arrive on the game's thread");

        // The app answers through the bridge; handled at the next tick (a bad one would log a drop).
        AndroidNDKHelper.CPPNativeCallHandler(
            "{\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":{\"bundleid\":\"90\"}}");
        play(0.5);

        // Back on the main menu opens its exit popup, which hides the banner.
        int before = messages.size();
        MarigoldNative.back();
        play(1);
        check(messages.size() > before && messages.subList(before, messages.size()).stream()
                  .anyMatch(m -> m.contains("\"hideAd\"")), "back reached the game: " + messages.subList(before, messages.size()));

        // A tap, then touches it must drop.
        MarigoldNative.touch(MarigoldNative.TOUCH_BEGAN, 0, W / 2f, H / 2f);
        MarigoldNative.touch(MarigoldNative.TOUCH_MOVED, 0, W / 2f + 3, H / 2f);
        MarigoldNative.touch(MarigoldNative.TOUCH_ENDED, 0, W / 2f + 3, H / 2f);
        MarigoldNative.touch(7, 0, 1, 1);
        MarigoldNative.touch(MarigoldNative.TOUCH_MOVED, 1, Float.NaN, 1);
        MarigoldNative.touch(MarigoldNative.TOUCH_ENDED, 42, 1, 1);
        check(!MarigoldNative.frame(new int[10]), "a too small array is refused");
        check(!MarigoldNative.frame(null), "a null array is refused");
        MarigoldNative.tick(-1);
        MarigoldNative.tick(Double.NaN);

        // Paused: the clock stands still and the settings are on disk.
        MarigoldNative.touch(MarigoldNative.TOUCH_BEGAN, 3, 5, 5);  // held across the pause, then cancelled
        MarigoldNative.pause();
        int[] a = new int[W * H], b = new int[W * H];
        check(MarigoldNative.frame(a), "frame while paused");
        for (int i = 0; i < 3; i++) MarigoldNative.tick(1.0);
        check(MarigoldNative.frame(b) && Arrays.equals(a, b), "nothing moves while paused");
        Path settings = Paths.get(writable, "settings.json");
        check(Files.exists(settings) && new String(Files.readAllBytes(settings), StandardCharsets.UTF_8).contains("isAdLoaded"),
              "settings saved when paused");
        MarigoldNative.resume();
        MarigoldNative.touch(MarigoldNative.TOUCH_ENDED, 3, 5, 5);  // its press was cancelled: dropped

        // Only the thread that started the game may drive it.
        Thread other = new Thread(() -> MarigoldNative.tick(0.1), "not-the-game-thread");
        other.start();
        other.join();
        // A new GL thread (the view attached again) takes the game over; the old one is refused.
        boolean[] onNewThread = new boolean[1];
        Thread gl = new Thread(() -> {
            MarigoldNative.surfaceCreated();
            onNewThread[0] = MarigoldNative.frameWidth() == W;
        }, "new-gl-thread");
        gl.start();
        gl.join();
        check(onNewThread[0], "the new GL thread drives the game");
        check(MarigoldNative.frameWidth() == 0, "the old thread is refused once the game moved");
        MarigoldNative.surfaceCreated();  // and back to this thread

        // A rotated surface.
        MarigoldNative.resize(H, W);
        check(MarigoldNative.frameWidth() == H && MarigoldNative.frameHeight() == W, "resized");
        MarigoldNative.resize(-1, 5);
        check(MarigoldNative.frameWidth() == H, "a bad size is ignored");
        play(0.2);
        int[] turned = new int[W * H];
        check(MarigoldNative.frame(turned) && litShare(turned, "resized") > 0.25, "frame after resize");

        check(!MarigoldNative.hasEnded(), "still running");
        MarigoldNative.stop();
        MarigoldNative.tick(0.1);
        check(!MarigoldNative.frame(px), "no frame after stop");
        MarigoldNative.stop();

        // A recreated activity boots the game again in the same process.
        messages.clear();
        check(MarigoldNative.start(data, writable, W, H), "start again after stop");
        play(1.5);  // past the fade from the first screen to the next
        check(MarigoldNative.frame(px), "frame after restart");
        double restarted = litShare(px, "restart");
        check(restarted > 0.25, "frame after restart is drawn, lit share " + restarted);
        // No stop: a process may exit with the game still running, and must exit cleanly.

        if (failures == 0) System.out.println("game on jvm: ok");
        System.exit(failures == 0 ? 0 : 1);
    }
}
