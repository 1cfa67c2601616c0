// The game on the GPU: a GLSurfaceView.Renderer that runs the native frame loop on the view's GL
// thread (the game's thread), with the activity's lifecycle, touches and back button queued onto
// that thread. Uses the Android SDK, so only the app's build compiles it (the desktop build's JVM
// test compiles the plain-Java folder beside this one).
package com.Brindlewox.MarigoldParade;

import android.app.Activity;
import android.opengl.GLES20;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;
import java.util.Locale;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import javax.microedition.khronos.egl.EGL10;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.egl.EGLDisplay;
import javax.microedition.khronos.opengles.GL10;

public final class MarigoldRenderer implements GLSurfaceView.Renderer {
    private final Activity activity;
    private final GLSurfaceView view;
    private final String resourceDir;
    private final String writableDir;
    // GL thread only.
    private boolean started;
    private long lastNanos;  // 0: the clock restarts at the next frame
    // UI thread only.
    private boolean finishing;

    /** The game in `view`, with its data folders in resourceDir and its settings in writableDir. */
    public MarigoldRenderer(Activity activity, GLSurfaceView view, String resourceDir, String writableDir) {
        this.activity = activity;
        this.view = view;
        this.resourceDir = resourceDir;
        this.writableDir = writableDir;
    }

    /** Sets the view up to draw the game; call in onCreate, before the view is attached. */
    public void attach() {
        view.setEGLContextClientVersion(2);
        view.setEGLConfigChooser(new KeepingConfigChooser());
        // The context goes on pause; surfaceCreated then uploads every picture again.
        view.setPreserveEGLContextOnPause(false);
        view.setRenderer(this);
        // The game's clock runs in drawFrame, so the view calls it every vsync; frames with nothing
        // new are skipped inside and the kept picture is swapped again.
        view.setRenderMode(GLSurfaceView.RENDERMODE_CONTINUOUSLY);
        view.setOnTouchListener((v, e) -> {
            queueTouch(e);
            return true;
        });
    }

    // --- GLSurfaceView.Renderer, on the GL thread -------------------------------------------

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        MarigoldNative.surfaceCreated();
        lastNanos = 0;
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        if (!started) {
            // The first size known: boot (a game still running in this process only takes the size),
            // in the phone's language.
            MarigoldNative.setLanguage(Locale.getDefault().toLanguageTag());
            started = MarigoldNative.start(resourceDir, writableDir, width, height);
            if (!started) {
                finishActivity();
                return;
            }
        }
        MarigoldNative.surfaceChanged(width, height);
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        if (!started) {
            // The view swaps after this call: black rather than whatever the buffer held.
            GLES20.glClearColor(0, 0, 0, 1);
            GLES20.glClear(GLES20.GL_COLOR_BUFFER_BIT);
            return;
        }
        long now = System.nanoTime();
        double elapsed = lastNanos == 0 ? 0 : (now - lastNanos) / 1e9;
        lastNanos = now;
        MarigoldNative.drawFrame(elapsed);
        if (MarigoldNative.hasEnded()) finishActivity();
    }

    // --- The activity's calls, on the UI thread -----------------------------------------------

    /** From Activity.onPause: the game pauses and saves on its thread, then the view lets the context go. */
    public void onPause() {
        view.queueEvent(() -> {
            if (started) MarigoldNative.pause();
        });
        view.onPause();
    }

    /** From Activity.onResume: a new context and surface follow. */
    public void onResume() {
        view.onResume();
        view.queueEvent(() -> {
            if (started) MarigoldNative.resume();
            lastNanos = 0;
        });
    }

    /** From Activity.onBackPressed: the game decides what back does. */
    public void onBackPressed() {
        view.queueEvent(() -> {
            if (started) MarigoldNative.back();
        });
    }

    /** From Activity.onDestroy: the game is torn down on its thread (waits for it a little). */
    public void onDestroy() {
        CountDownLatch done = new CountDownLatch(1);
        view.queueEvent(() -> {
            if (started) MarigoldNative.stop();
            started = false;
            done.countDown();
        });
        try {
            // The GL thread runs queued events while paused; it ends when the view is detached.
            done.await(1, TimeUnit.SECONDS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private void queueTouch(MotionEvent e) {
        final int phase;
        switch (e.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                phase = MarigoldNative.TOUCH_BEGAN;
                break;
            case MotionEvent.ACTION_MOVE:
                phase = MarigoldNative.TOUCH_MOVED;
                break;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                phase = MarigoldNative.TOUCH_ENDED;
                break;
            case MotionEvent.ACTION_CANCEL:
                phase = MarigoldNative.TOUCH_CANCELLED;
                break;
            default:
                return;
        }
        // Moves and cancels concern every pointer, the others the one that changed. The event is
        // recycled once this call returns, so its values are copied for the GL thread.
        boolean all = phase == MarigoldNative.TOUCH_MOVED || phase == MarigoldNative.TOUCH_CANCELLED;
        int first = all ? 0 : e.getActionIndex();
        int count = all ? e.getPointerCount() : 1;
        final int[] ids = new int[count];
        final float[] xs = new float[count];
        final float[] ys = new float[count];
        for (int i = 0; i < count; i++) {
            ids[i] = e.getPointerId(first + i);
            xs[i] = e.getX(first + i);
            ys[i] = e.getY(first + i);
        }
        view.queueEvent(() -> {
            if (!started) return;
            for (int i = 0; i < ids.length; i++) MarigoldNative.touch(phase, ids[i], xs[i], ys[i]);
        });
    }

    private void finishActivity() {
        activity.runOnUiThread(() -> {
            if (finishing) return;
            finishing = true;
            activity.finish();
        });
    }

    // A GLES 2 window config whose swaps can keep the picture, so the game may skip a frame with
    // nothing new; without one, any GLES 2 window config (the game then draws every frame).
    private static final class KeepingConfigChooser implements GLSurfaceView.EGLConfigChooser {
        private static final int EGL_OPENGL_ES2_BIT = 0x0004;
        private static final int EGL_SWAP_BEHAVIOR_PRESERVED_BIT = 0x0400;

        @Override
        public EGLConfig chooseConfig(EGL10 egl, EGLDisplay display) {
            EGLConfig config = first(egl, display, EGL10.EGL_WINDOW_BIT | EGL_SWAP_BEHAVIOR_PRESERVED_BIT);
            if (config == null) config = first(egl, display, EGL10.EGL_WINDOW_BIT);
            if (config == null) throw new IllegalArgumentException("no GLES 2 window config");
            return config;
        }

        private static EGLConfig first(EGL10 egl, EGLDisplay display, int surfaceType) {
            int[] attributes = {
                EGL10.EGL_RED_SIZE, 8, EGL10.EGL_GREEN_SIZE, 8, EGL10.EGL_BLUE_SIZE, 8,
                EGL10.EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL10.EGL_SURFACE_TYPE, surfaceType,
                EGL10.EGL_NONE};
            EGLConfig[] configs = new EGLConfig[1];
            int[] count = new int[1];
            return egl.eglChooseConfig(display, attributes, configs, 1, count) && count[0] > 0 ? configs[0] : null;
        }
    }
}
