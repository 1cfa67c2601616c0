// libFuzzer target: the JNI bridge on a desktop JVM made once per process. Each input is a Java
// string of UTF-16 units (lone surrogates and U+0000 included); the first byte picks what is done
// with it:
// - jstringToUtf8, whole and bounded: the same text as the plain conversion, refused exactly when
//   that passes the bound;
// - the exported CPPNativeCallHandler, called through the JVM: the game dispatches what the decoder
//   makes of the text (or nothing), and its echo reaches the Java side as that same message;
// - several copies of one message before a poll: each is dispatched, in order;
// - the library unloaded and loaded again (JNI_OnUnload, JNI_OnLoad) and a null string handed in.
#include <jni.h>
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/services/bridge/bridge.h"
#include "engine/services/bridge/bridge_message.h"
#include "engine/services/log.h"
#include "platform/android/android_bridge.h"

extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*);
JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*);
JNIEXPORT void JNICALL Java_com_Brindlewox_MarigoldParade_AndroidNDKHelper_CPPNativeCallHandler(JNIEnv* env, jclass,
                                                                                                jstring json);
}

namespace {

// Stderr is closed (see LLVMFuzzerInitialize): the line goes where the sanitizers report.
[[noreturn]] void fail(const char* what) {
    __sanitizer_report_error_summary((std::string("jni_bridge_fuzz: ") + what).c_str());
    __builtin_trap();
}

struct Jvm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jclass helper = nullptr;
    jmethodID handler = nullptr;
    jclass echo = nullptr;
    jfieldID last = nullptr, count = nullptr;
};

std::vector<mg::BridgeMessage> gDispatched;

Jvm start() {
    Jvm j;
    std::string classPath = std::string("-Djava.class.path=") + MARIGOLD_JNI_FUZZ_CLASSES;
    // Interpreted, small and without shared archives or compressed pointers: the sanitizers' shadow
    // memory sits where those would be mapped. -Xrs leaves SIGINT and SIGTERM to libFuzzer.
    std::vector<std::string> given = {classPath, "-Xint", "-Xmx64m", "-Xrs", "-Xshare:off",
                                      "-XX:-UseCompressedOops", "-XX:-UseCompressedClassPointers",
                                      "-XX:+UseSerialGC", "-XX:-UsePerfData"};
    std::vector<JavaVMOption> options(given.size());
    for (size_t i = 0; i < given.size(); ++i) options[i].optionString = given[i].data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&j.vm, reinterpret_cast<void**>(&j.env), &args) != JNI_OK) fail("no JVM");
    JNIEnv* env = j.env;
    jclass helper = env->FindClass("com/Brindlewox/MarigoldParade/AndroidNDKHelper");
    jclass echo = env->FindClass("JniFuzzEcho");
    if (!helper || !echo) fail("the Java classes are not on the class path");
    j.helper = static_cast<jclass>(env->NewGlobalRef(helper));
    j.echo = static_cast<jclass>(env->NewGlobalRef(echo));
    // The export lives in this program, not in a library the JVM loaded: bind it by hand.
    JNINativeMethod native{const_cast<char*>("CPPNativeCallHandler"), const_cast<char*>("(Ljava/lang/String;)V"),
                           reinterpret_cast<void*>(&Java_com_Brindlewox_MarigoldParade_AndroidNDKHelper_CPPNativeCallHandler)};
    if (env->RegisterNatives(j.helper, &native, 1) != 0) fail("RegisterNatives");
    j.handler = env->GetStaticMethodID(j.helper, "CPPNativeCallHandler", "(Ljava/lang/String;)V");
    j.last = env->GetStaticFieldID(j.echo, "last", "Ljava/lang/String;");
    j.count = env->GetStaticFieldID(j.echo, "count", "I");
    jmethodID install = env->GetStaticMethodID(j.echo, "install", "()V");
    if (!j.handler || !j.last || !j.count || !install) fail("a method or field is missing");
    env->CallStaticVoidMethod(j.echo, install);
    if (env->ExceptionCheck()) fail("JniFuzzEcho.install threw");
    JNI_OnLoad(j.vm, nullptr);

    mg::setLogToStderr(false);
    // Every message is kept and echoed back to the Java side with its name added, as "echo".
    mg::engine().bridge().setDispatcher([](const mg::BridgeMessage& m) {
        gDispatched.push_back(m);
        std::map<std::string, std::string> params = m.params;
        params["name"] = m.name;
        mg::engine().bridge().send("echo", &params);
    });
    return j;
}

// Made on the first input, after libFuzzer set its signal handlers: the JVM's go over them and
// pass on the signals that are not its own.
Jvm& jvm() {
    // What the JVM keeps for the rest of the process is not a leak of the input that made it.
    static Jvm j = [] {
        __lsan_disable();
        Jvm made = start();
        __lsan_enable();
        return made;
    }();
    return j;
}

void checkConversion(JNIEnv* env, jstring s, const std::string& expected, size_t maxBytes) {
    if (mg::jstringToUtf8(env, s) != expected) fail("jstringToUtf8 differs from the plain conversion");
    std::string out;
    const bool ok = mg::jstringToUtf8(env, s, maxBytes, out);
    if (ok != (expected.size() <= maxBytes)) fail("the bound refused the wrong text");
    if (ok ? out != expected : !out.empty()) fail("the bounded conversion gave other text");
    if (mg::toValidUtf8(expected) != expected) fail("the conversion gave invalid UTF-8");
}

// Hands `s` to the game through the JVM and checks what is dispatched and echoed.
void checkHandler(Jvm& j, jstring s, const std::string& text) {
    JNIEnv* env = j.env;
    const jint echoedBefore = env->GetStaticIntField(j.echo, j.count);
    env->CallStaticVoidMethod(j.helper, j.handler, s);
    if (env->ExceptionCheck()) fail("CPPNativeCallHandler threw");
    gDispatched.clear();
    mg::engine().bridge().poll();
    std::string error;
    const auto expected = mg::decodeBridgeMessage(text, &error);
    if (!expected) {
        if (!gDispatched.empty()) fail("a text the decoder refuses was dispatched");
        return;
    }
    if (gDispatched.size() != 1 || !(gDispatched[0] == *expected)) fail("dispatched another message than the text's");
    if (env->GetStaticIntField(j.echo, j.count) != echoedBefore + 1) fail("the echo did not reach the Java side");
    auto echoed = static_cast<jstring>(env->GetStaticObjectField(j.echo, j.last));
    const auto back = mg::decodeBridgeMessage(mg::jstringToUtf8(env, echoed), &error);
    env->DeleteLocalRef(echoed);
    mg::BridgeMessage want{"echo", true, expected->params};
    want.params["name"] = expected->name;
    if (!back || !(*back == want)) fail("the echo came back as another message");
}

void checkCopies(Jvm& j, jstring s, const std::string& text, size_t copies) {
    JNIEnv* env = j.env;
    for (size_t i = 0; i < copies; ++i) {
        env->CallStaticVoidMethod(j.helper, j.handler, s);
        if (env->ExceptionCheck()) fail("CPPNativeCallHandler threw");
    }
    mg::Bridge& bridge = mg::engine().bridge();
    if (bridge.pendingCount() != copies) fail("the queue lost or gained a message");
    gDispatched.clear();
    bridge.poll();
    std::string error;
    const auto expected = mg::decodeBridgeMessage(text, &error);
    if (gDispatched.size() != (expected ? copies : 0)) fail("the copies were not all dispatched");
    for (const auto& m : gDispatched)
        if (!(m == *expected)) fail("a copy was dispatched as another message");
}

}  // namespace

// The JVM's own C heap (its GC and interpreter keep blocks that only the Java heap points to) is
// not checked for leaks; everything the game allocates still is.
extern "C" const char* __lsan_default_suppressions() { return "leak:os::malloc\nleak:os::realloc\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The bridge writes every dropped message on stderr; libFuzzer keeps its own output and the
    // sanitizers' reports when stderr is closed this way.
    static std::vector<char*> args(*argv, *argv + *argc);
    bool given = false;
    for (char* a : args) given = given || std::strncmp(a, "-close_fd_mask=", 15) == 0;
    if (!given) {
        static char closeStderr[] = "-close_fd_mask=2";
        args.push_back(closeStderr);
        args.push_back(nullptr);
        *argc = static_cast<int>(args.size()) - 1;
        *argv = args.data();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Jvm& j = jvm();
    JNIEnv* env = j.env;
    const uint8_t op = data[0];
    std::u16string units((size - 1) / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8));
    if (env->PushLocalFrame(16) != 0) fail("PushLocalFrame");
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!s) fail("NewString");
    const std::string text = mg::utf16ToUtf8(units);
    switch (op % 8) {
        case 0:
        case 1:
        case 2:
            checkConversion(env, s, text, (op >> 3) * 16u);
            checkConversion(env, s, text, mg::kMaxBridgeMessageBytes);
            break;
        case 3:
        case 4:
        case 5:
            checkHandler(j, s, text);
            break;
        case 6:
            checkCopies(j, s, text, op >> 3);  // up to 31 copies (the bound itself is the unit tests')
            break;
        case 7:
            JNI_OnUnload(j.vm, nullptr);
            JNI_OnLoad(j.vm, nullptr);
            env->CallStaticVoidMethod(j.helper, j.handler, nullptr);
            if (env->ExceptionCheck()) fail("CPPNativeCallHandler threw on null");
            checkHandler(j, s, text);
            break;
    }
    env->PopLocalFrame(nullptr);
    return 0;
}
