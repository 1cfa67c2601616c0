// libFuzzer target: a whole rule file through the promotion service, as the maker's server would
// send it — the requests, the answer's checks, the store keys, the timings and the picture downloads
// it starts — over real HTTP to a loopback server. Pictures named in the file are fetched through
// the same server acting as the proxy, so nothing leaves the machine. The input is the exit rule
// file, then a NUL, then the main-popup rule file. Nothing may crash, hang or make a store link of an
// id that is not a package name.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/services/http/http_client.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "promotion/promotion.h"
#include "tests/support/loopback_http.h"

namespace {

const char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\rIDATx\x9c"
                    "c\xf8\xcf\xc0\xf0\x1f\0\x05\0\x01\xff\x89\x99=\x1d\0\0\0\0IEND\xae" "B`\x82";

// The test server keeps one finished thread per connection until it stops: a fresh one every few
// hundred inputs keeps the fuzzer's memory flat.
mg::test::LoopbackHttp& server() {
    static std::unique_ptr<mg::test::LoopbackHttp> srv;
    static int uses = 0;
    static const bool once = [] {
        mg::setLogToStderr(false);
        char tmpl[] = "/tmp/marigold-promotion-fuzz-XXXXXX";
        if (char* dir = ::mkdtemp(tmpl)) mg::engine().files().setWritablePath(dir);
        ::setenv("no_proxy", "127.0.0.1", 1);
        return true;
    }();
    (void)once;
    if (!srv || ++uses % 300 == 0) {
        srv.reset();
        srv = std::make_unique<mg::test::LoopbackHttp>();
        // Any other host's picture arrives here through the proxy, its whole address as the path.
        srv->handle("http", [](const std::string& path, mg::test::Connection& c) {
            if (path.find(".png") != std::string::npos)
                c.send(mg::test::Connection::reply(200, std::string(kPng, sizeof kPng - 1), "Content-Type: image/png\r\n"));
            else
                c.send(mg::test::Connection::reply(404, ""));
        });
        ::setenv("http_proxy", srv->base().c_str(), 1);
        ::setenv("https_proxy", srv->base().c_str(), 1);
        mg::Promotion::setServer(srv->base());
    }
    return *srv;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mg::test::LoopbackHttp& srv = server();
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t nul = input.find('\0');
    std::string exitFile = input.substr(0, nul);
    std::string mainFile = nul == std::string::npos ? input : input.substr(nul + 1);
    srv.route(mg::Promotion::kExitRulesPath, {200, exitFile});
    srv.route(mg::Promotion::kMainRulesPath, {200, mainFile});

    mg::KeyValueStore& kv = mg::engine().store();
    kv.clearAll();
    mg::Promotion* promotion = &mg::promotion();
    promotion->callForLinks();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((mg::engine().http().pending() > 0 || promotion->pendingDownloads() > 0) &&
           std::chrono::steady_clock::now() < deadline) {
        mg::engine().director().tick();  // the client's and the downloader's polls are tick hooks
        ::usleep(50);
    }
    if (mg::engine().http().pending() > 0 || promotion->pendingDownloads() > 0) __builtin_trap();  // hung

    // What the screens read back: ids only ever become store links when they are package names.
    for (const auto& id : promotion->exitRules().ids)
        if (!mg::storeLink(id).empty() && !mg::isValidStoreId(id)) __builtin_trap();
    const mg::MainRules& main = promotion->mainRules();
    if (!mg::storeLink(main.adId).empty() && !mg::isValidStoreId(main.adId)) __builtin_trap();
    for (const char* key : {"useCase", "load", "show"})
        if (kv.has(key) && kv.getInt(key, 0) < 0) __builtin_trap();
    mg::Promotion::destroyInstance();
    return 0;
}
