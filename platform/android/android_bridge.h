// JNI glue of the message bridge: the transport that calls the Java side's helper class, and the
// native entry point it calls back.
#pragma once
#include <jni.h>

#include <string>

#include "engine/services/bridge/bridge.h"

namespace mg {

// The transport that calls AndroidNDKHelper.RecieveCppMessage; usable from any thread (attaches it if needed).
BridgeTransport& jniTransport();
// Caches `vm` and the helper class and installs jniTransport() on the bridge (JNI_OnLoad does this).
// Returns false when the helper class cannot be found from this thread (it is looked up again on use).
bool installJniTransport(JavaVM* vm);
// The text of a Java string as UTF-8 (characters beyond the BMP as 4-byte sequences, U+0000 as a
// zero byte, lone surrogates as U+FFFD); empty for null.
std::string jstringToUtf8(JNIEnv* env, jstring text);
// The same, read a slice at a time, so a text is refused before it is converted when its length
// alone passes `maxBytes` and as soon as its UTF-8 does: false, with `out` empty.
bool jstringToUtf8(JNIEnv* env, jstring text, size_t maxBytes, std::string& out);

}  // namespace mg
