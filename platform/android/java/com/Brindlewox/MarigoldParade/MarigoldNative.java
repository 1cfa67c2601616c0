// The native game's frame loop, driven by the app: boot, time, touches, back, pause and resume,
// and the frame to draw. The app draws on the GPU: MarigoldRenderer (java-app/) calls surfaceCreated,
// surfaceChanged and drawFrame on its GLSurfaceView's GL thread, which is the game's thread; every
// call belongs on that thread. No Android imports, so it builds with plain javac too.
package com.Brindlewox.MarigoldParade;

public final class MarigoldNative {
    /** Opens a link the game asked for (market:, http: or https: only); called on the game's thread. */
    public interface LinkOpener {
        void open(String url);
    }

    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    private static volatile LinkOpener linkOpener;

    private MarigoldNative() {}

    /**
     * Boots the game with its data folders in resourceDir and its settings in writableDir (both must
     * exist), in a frame of widthPx × heightPx device pixels. False, with a log line, when it cannot.
     * While the game runs, a second call only applies the size and returns true.
     */
    public static native boolean start(String resourceDir, String writableDir, int widthPx, int heightPx);

    /**
     * The child's language as a language tag (Locale.getDefault().toLanguageTag(), such as "de-DE"
     * or "pt-BR"). Called before start, the game starts in it; while the game runs (on its thread),
     * the next screen speaks it. null, empty or a language the game lacks: English.
     */
    public static native void setLanguage(String languageTag);

    /**
     * The touch helper: with it on, a piece the child would drag is carried by a tap on it and a
     * tap on where it goes, and a rub runs by itself while the tool is held. Off by default; call
     * before start or on the game's thread.
     */
    public static native void setTouchHelper(boolean on);

    /** Calm play: every sparkle and burst gives half its particles. Off by default; call before start or on the game's thread. */
    public static native void setCalm(boolean on);

    /** The surface changed size, in device pixels. */
    public static native void resize(int widthPx, int heightPx);

    /**
     * The GL thread has a new EGL context (onSurfaceCreated): the first one, or one after a pause
     * took the old one. Every picture is uploaded again at the next drawFrame. Called before start
     * it does nothing; called on another thread than the game's, the game moves to that thread
     * (a GLSurfaceView makes a new GL thread when it is attached again).
     */
    public static native void surfaceCreated();

    /** The GL surface has this size in device pixels (onSurfaceChanged); the next drawFrame draws. */
    public static native void surfaceChanged(int widthPx, int heightPx);

    /**
     * One frame on the GL thread (onDrawFrame): runs the ticks elapsedSeconds cover, then draws into
     * the current GL surface when something changed. True when it drew; false when the last frame
     * stays up (nothing changed, or no game runs).
     */
    public static native boolean drawFrame(double elapsedSeconds);

    /** Real seconds since the last call; the game runs the 1/30 s ticks they cover (a long stall counts as a few). */
    public static native void tick(double elapsedSeconds);

    /** One pointer event: phase TOUCH_*, the pointer id, device pixels from the top left. */
    public static native void touch(int phase, int id, float xPx, float yPx);

    /** The back button was pressed. */
    public static native void back();

    /** The activity stops (onPause): the game stops, its sound pauses and its settings are saved. */
    public static native void pause();

    /** The activity comes back (onResume). */
    public static native void resume();

    /**
     * Fallback where no GL context can be had, and the JVM test's path: draws the current frame with
     * the CPU into argb, frameWidth() × frameHeight() opaque 0xAARRGGBB pixels, rows top to bottom
     * (ready for Bitmap.setPixels with stride frameWidth()). False when the array is too small.
     * With it, tick drives the clock; drawFrame is not used.
     */
    public static native boolean frame(int[] argb);

    /** Frame size in device pixels (0 while no game runs). */
    public static native int frameWidth();
    public static native int frameHeight();

    /** True once the game asked to end: finish the activity. */
    public static native boolean hasEnded();

    /** Saves and tears the game down; start may boot it again afterwards. */
    public static native void stop();

    /** Where the game's links go (null: links are dropped with a log line). */
    public static void setLinkOpener(LinkOpener opener) {
        linkOpener = opener;
    }

    /** Called by the game with a link that may leave it; show a parental gate before opening it. */
    public static void openUrl(String url) {
        LinkOpener current = linkOpener;
        if (current == null) {
            System.err.println("MarigoldNative: no link opener; link dropped: " + url);
            return;
        }
        current.open(url);
    }
}
