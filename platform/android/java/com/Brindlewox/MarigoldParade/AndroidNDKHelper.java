// The Java end of the message bridge to the native game: messages from the game go to one
// registered listener; messages to the game go through CPPNativeCallHandler. No Android imports,
// so it builds with plain javac too.
package com.Brindlewox.MarigoldParade;

import java.util.ArrayDeque;
import java.util.Map;

public final class AndroidNDKHelper {
    /** Receives each message of the game as its JSON text, on the thread the game sent it from. */
    public interface Listener {
        void onMessage(String json);
    }

    /** Messages held while no listener is registered (the oldest are dropped beyond this). */
    public static final int MAX_HELD_MESSAGES = 64;

    private static final Object lock = new Object();
    private static Listener listener;
    private static final ArrayDeque<String> held = new ArrayDeque<>();

    private AndroidNDKHelper() {}

    /** Hands a message to the game: compact JSON {"calling_method_name":..,"calling_method_params":{..}}. */
    public static native void CPPNativeCallHandler(String json);

    /** Registers the listener (null to stop listening) and hands it the messages held so far. */
    public static void setListener(Listener newListener) {
        String[] pending;
        synchronized (lock) {
            listener = newListener;
            if (newListener == null) return;
            pending = held.toArray(new String[0]);
            held.clear();
        }
        for (String json : pending) newListener.onMessage(json);
    }

    /** Called by the game with one message; the text is passed on unparsed. */
    public static void RecieveCppMessage(String json) {
        Listener current;
        synchronized (lock) {
            current = listener;
            if (current == null) {
                if (held.size() >= MAX_HELD_MESSAGES) held.removeFirst();
                held.addLast(json);
                return;
            }
        }
        current.onMessage(json);
    }

    /** Sends a message with an optional dictionary of text values (null for none) to the game. */
    public static void SendMessageToNative(String name, Map<String, String> params) {
        CPPNativeCallHandler(buildMessage(name, params));
    }

    /** The JSON text of a message, as the game reads it. */
    public static String buildMessage(String name, Map<String, String> params) {
        StringBuilder out = new StringBuilder();
        out.append("{\"calling_method_name\":");
        appendString(out, name);
        if (params != null) {
            out.append(",\"calling_method_params\":{");
            boolean first = true;
            for (Map.Entry<String, String> entry : params.entrySet()) {
                if (!first) out.append(',');
                first = false;
                appendString(out, entry.getKey());
                out.append(':');
                appendString(out, entry.getValue());
            }
            out.append('}');
        }
        out.append('}');
        return out.toString();
    }

    private static void appendString(StringBuilder out, String text) {
        if (text == null) text = "";
        out.append('"');
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            switch (c) {
                case '"': out.append("\\\""); break;
                case '\\': out.append("\\\\"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                case '\t': out.append("\\t"); break;
                default:
                    // Other characters go as they are: the native side converts the UTF-16 itself.
                    if (c < 0x20) out.append(String.format("\\u%04x", (int) c));
                    else out.append(c);
            }
        }
        out.append('"');
    }
}
