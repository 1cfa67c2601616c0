// The catalogue of messages exchanged with the app's Java side: what the library sends,
// with its parameters, and the replies it accepts. Names bind whatever takes the Java side's place
// (JNI on a phone, the stand-in on the desktop and in tests). Header-only; depends on nothing.
#pragma once
#include <string_view>

namespace mg::java {

// --- the library to the Java side (fire-and-forget, through SendMessageWithParams) ---------------
inline constexpr const char* loadAdMobBanner = "loadAdMobBanner";                    // "bundleid"="loadADMob": load the banner, report its height
inline constexpr const char* showAd = "showAd";                                      // none: show the banner
inline constexpr const char* hideAd = "hideAd";                                      // none: hide the banner
inline constexpr const char* requestAdMobInterstitial = "requestAdMobInterstitial";  // "bundleid"="loadADMob": fetch an interstitial
inline constexpr const char* loadAdMobInterstitial = "loadAdMobInterstitial";        // "bundleid"="loadADMob": show the fetched interstitial
inline constexpr const char* savePhoto = "savePhoto";                                // none, or "file": store that picture in the gallery
// The picture "savePhoto" stores, relative to the writable folder; without it, "GalleryImageName.png".
// A Java side that knows only the last capture ignores it.
inline constexpr const char* savePhotoFileKey = "file";

// --- the Java side to the library (names registered in the reply registry) -----------------------
inline constexpr const char* returnFromBanner = "returnFromBanner";  // with "bundleid": the banner height in device pixels
inline constexpr const char* returnFromAD = "returnFromAD";          // a log line only
inline constexpr const char* onCloseReturn = "onCloseReturn";        // the interstitial was closed

// The one parameter the library sends, and the key that makes any reply a banner-height report.
inline constexpr const char* bundleidKey = "bundleid";
inline constexpr const char* bundleidValue = "loadADMob";

struct OutgoingMessage {
    const char* name;
    bool bundleid;  // carries "bundleid" = "loadADMob"; otherwise no parameters
    const char* sentBy;
};
inline constexpr OutgoingMessage kOutgoing[] = {
    {loadAdMobBanner, true, "banner fitting"},
    {showAd, false, "banner fitting, ad overlay, main menu, exit dialog"},
    {hideAd, false, "banner fitting, ad overlay, main menu, exit dialog"},
    {requestAdMobInterstitial, true, "ad overlay"},
    {loadAdMobInterstitial, true, "ad overlay"},
    {savePhoto, false, "photo scene, album (with \"file\")"},
};

struct AcceptedReply {
    const char* name;
    const char* registeredBy;
};
inline constexpr AcceptedReply kAccepted[] = {
    {returnFromBanner, "banner fitting"},
    {returnFromAD, "ad overlay"},
    {onCloseReturn, "ad overlay"},
};

// The catalogue entry of an outgoing name, or null.
constexpr const OutgoingMessage* findOutgoing(std::string_view name) {
    for (const auto& m : kOutgoing)
        if (name == m.name) return &m;
    return nullptr;
}

}  // namespace mg::java
