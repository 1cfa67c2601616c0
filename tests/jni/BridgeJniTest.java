// Drives the native bridge through AndroidNDKHelper on a real JVM, in both directions.
// Prints "bridge jni: ok" and exits 0 when every check holds.
import com.Brindlewox.MarigoldParade.AndroidNDKHelper;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

public final class BridgeJniTest {
    static native void nativeInstallEcho();
    static native void nativeSend(String name, String key, String value);
    static native void nativeDeliverFromNewThread(String json);
    static native void nativePoll();
    static native int nativePending();

    static final String TEXT = "Caf\u00e9 \u2615 \u65e5\u672c \uD83D\uDE00";
    static final String TEXT_ESCAPED = "Caf\\u00E9 \\u2615 \\u65E5\\u672C \\uD83D\\uDE00";

    static final LinkedBlockingQueue<String> received = new LinkedBlockingQueue<>();
    static final LinkedBlockingQueue<String> threads = new LinkedBlockingQueue<>();
    static int failures = 0;

    static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.out.println("FAILED: " + what);
        }
    }

    static String next() throws InterruptedException {
        String json = received.poll(2, TimeUnit.SECONDS);
        return json == null ? "<nothing>" : json;
    }

    static void expect(String expected, String what) throws InterruptedException {
        String got = next();
        check(expected.equals(got), what + ": expected " + expected + " got " + got);
    }

    // A field of /proc/self/status in kB: VmRSS (resident memory now) or VmHWM (its peak).
    static long statusKb(String field) throws java.io.IOException {
        for (String line : java.nio.file.Files.readAllLines(java.nio.file.Paths.get("/proc/self/status")))
            if (line.startsWith(field + ":")) return Long.parseLong(line.replaceAll("[^0-9]", ""));
        return 0;
    }

    // Starts the peak of resident memory afresh from what is resident now.
    static void resetPeak() throws java.io.IOException {
        java.nio.file.Files.write(java.nio.file.Paths.get("/proc/self/clear_refs"), "5".getBytes());
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("marigold_jni_test");
        nativeInstallEcho();

        // Messages sent before a listener exists are held for it.
        nativeSend("early", null, null);
        AndroidNDKHelper.setListener(json -> {
            threads.add(Thread.currentThread().getName());
            received.add(json);
        });
        expect("{\"calling_method_name\":\"early\"}", "held message");

        // Native to Java: non-ASCII escaped, beyond the BMP as a surrogate pair.
        nativeSend("hello", "text", TEXT);
        expect("{\"calling_method_name\":\"hello\",\"calling_method_params\":{\"text\":\"" + TEXT_ESCAPED + "\"}}",
               "native to Java");

        // Java to native from another Java thread; delivered only by the main thread's poll.
        Thread sender = new Thread(() -> AndroidNDKHelper.CPPNativeCallHandler(
            "{\"calling_method_name\":\"ping\",\"calling_method_params\":{\"text\":\"" + TEXT + "\"}}"));
        sender.start();
        sender.join();
        check(received.isEmpty(), "nothing dispatched before poll");
        check(nativePending() == 1, "one message queued, got " + nativePending());
        nativePoll();
        expect("{\"calling_method_name\":\"echo\",\"calling_method_params\":{\"name\":\"ping\",\"text\":\""
               + TEXT_ESCAPED + "\"}}", "Java to native round trip");

        // The helper's own builder, with characters that need escaping.
        Map<String, String> params = new LinkedHashMap<>();
        params.put("q", "a\"b\\c\n" + TEXT);
        AndroidNDKHelper.SendMessageToNative("builder", params);
        nativePoll();
        expect("{\"calling_method_name\":\"echo\",\"calling_method_params\":{\"name\":\"builder\",\"q\":\"a\\\"b\\\\c\\n"
               + TEXT_ESCAPED + "\"}}", "built message round trip");

        // Broken input is dropped without a crash (the error lines go to stderr).
        AndroidNDKHelper.CPPNativeCallHandler("{\"calling_method_name\":");
        AndroidNDKHelper.CPPNativeCallHandler(null);
        AndroidNDKHelper.CPPNativeCallHandler("[1,2]");
        nativePoll();
        check(received.poll(200, TimeUnit.MILLISECONDS) == null, "bad messages dropped");

        // U+0000 in a value, escaped by the helper's builder or raw, is read as U+FFFD; the rest arrives.
        Map<String, String> withNul = new LinkedHashMap<>();
        withNul.put("v", "a\u0000b");
        AndroidNDKHelper.SendMessageToNative("nul", withNul);
        AndroidNDKHelper.CPPNativeCallHandler("{\"calling_method_name\":\"raw\u0000\"}\u0000");
        nativePoll();
        expect("{\"calling_method_name\":\"echo\",\"calling_method_params\":{\"name\":\"nul\",\"v\":\"a\\uFFFDb\"}}",
               "escaped U+0000");
        expect("{\"calling_method_name\":\"echo\",\"calling_method_params\":{\"name\":\"raw\\uFFFD\"}}", "raw U+0000");

        // The limit of 1 MiB of UTF-8 holds to the byte, counted in what the text becomes.
        final int limit = 1 << 20;
        String head = "{\"calling_method_name\":\"big\",\"calling_method_params\":{\"p\":\"";
        String tail = "\"}}";
        int room = limit - head.length() - tail.length();
        String exact = head + "\u20ac".repeat(room / 3) + "x".repeat(room % 3) + tail;  // 3 bytes a euro sign
        AndroidNDKHelper.CPPNativeCallHandler(exact);
        AndroidNDKHelper.CPPNativeCallHandler(exact.replace("x\"}}", "\u20ac\"}}").replace("{\"calling", "{ \"calling"));
        check(nativePending() == 2, "two queued, got " + nativePending());
        nativePoll();
        String echoed = next();
        check(echoed.contains("\"name\":\"big\""), "a text of exactly the limit is taken: " + echoed.substring(0, 80));
        check(received.poll(200, TimeUnit.MILLISECONDS) == null, "one byte over the limit is dropped");

        // A text whose length alone passes the limit is refused before anything is converted.
        String huge = "\u00e9".repeat(100_000_000);
        resetPeak();
        long before = statusKb("VmRSS");
        long start = System.nanoTime();
        AndroidNDKHelper.CPPNativeCallHandler(huge);
        long micros = (System.nanoTime() - start) / 1000;
        long grown = statusKb("VmHWM") - before;
        System.out.println("100M-character message refused in " + micros + " us, resident memory peaked "
                           + grown + " kB above where it was");
        check(grown < 16 * 1024, "refusing a 100M-character text took " + grown + " kB");
        nativePoll();
        check(received.poll(200, TimeUnit.MILLISECONDS) == null, "the long text is dropped");

        // A thread started by the native side is attached for the call and works.
        threads.clear();
        nativeDeliverFromNewThread("{\"calling_method_name\":\"fromThread\"}");
        expect("{\"calling_method_name\":\"fromThread\"}", "native thread delivery");
        String threadName = threads.poll(1, TimeUnit.SECONDS);
        check(threadName != null && !threadName.equals(Thread.currentThread().getName()),
              "delivered on the native thread, got " + threadName);

        // A throwing listener does not break the bridge.
        AndroidNDKHelper.setListener(json -> { throw new IllegalStateException("listener failure (expected)"); });
        nativeSend("thrown", null, null);
        AndroidNDKHelper.setListener(received::add);
        nativeSend("after", null, null);
        expect("{\"calling_method_name\":\"after\"}", "bridge works after a listener threw");

        if (failures == 0) System.out.println("bridge jni: ok");
        System.exit(failures == 0 ? 0 : 1);
    }
}
