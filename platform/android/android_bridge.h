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
// The text of a Java string as UTF-8 (characters beyond the BMP as 4-byte sequences); empty for null.
std::string jstringToUtf8(JNIEnv* env, jstring text);

}  // namespace mg
