// Natives of the JVM bridge test: lets the Java test program drive the native bridge.
#include <jni.h>

#include <map>
#include <string>
#include <thread>

#include "engine/services/bridge/bridge.h"
#include "platform/android/android_bridge.h"

extern "C" {

// Echoes every message the bridge dispatches back to Java as "echo" with its name added as "name".
JNIEXPORT void JNICALL Java_BridgeJniTest_nativeInstallEcho(JNIEnv*, jclass) {
    mg::engine().bridge().setDispatcher([](const mg::BridgeMessage& m) {
        std::map<std::string, std::string> params = m.params;
        params["name"] = m.name;
        mg::engine().bridge().send("echo", &params);
    });
}

JNIEXPORT void JNICALL Java_BridgeJniTest_nativeSend(JNIEnv* env, jclass, jstring name, jstring key, jstring value) {
    std::string n = mg::jstringToUtf8(env, name);
    if (!key) {
        mg::engine().bridge().send(n, nullptr);
        return;
    }
    std::map<std::string, std::string> params{{mg::jstringToUtf8(env, key), mg::jstringToUtf8(env, value)}};
    mg::engine().bridge().send(n, &params);
}

// Delivers from a thread the JVM has never seen, so the transport has to attach it.
JNIEXPORT void JNICALL Java_BridgeJniTest_nativeDeliverFromNewThread(JNIEnv* env, jclass, jstring json) {
    std::string text = mg::jstringToUtf8(env, json);
    std::thread worker([text] { mg::jniTransport().deliverToJava(text); });
    worker.join();
}

JNIEXPORT void JNICALL Java_BridgeJniTest_nativePoll(JNIEnv*, jclass) { mg::engine().bridge().poll(); }

JNIEXPORT jint JNICALL Java_BridgeJniTest_nativePending(JNIEnv*, jclass) {
    return static_cast<jint>(mg::engine().bridge().pendingCount());
}

}  // extern "C"
