#include "platform/framework/HTTPSocket.h"

#include <curl/curl.h>

#include <memory>
#include <string>

#include "platform/framework/LibraryOnDemand.h"

namespace framework {

namespace {

// The body received so far, and whether it reached the size kept.
struct Answer {
    std::string body;
    bool cut = false;
};

// Keeps what fits below the bound; answering less than was offered makes libcurl stop the transfer.
std::size_t receive(char* data, std::size_t size, std::size_t count, void* answerPointer) {
    auto* answer = static_cast<Answer*>(answerPointer);
    std::size_t offered = size * count;
    std::size_t room = HTTPSocket::MaximumAnswerSize - answer->body.size();
    if (offered <= room) {
        answer->body.append(data, offered);
        return offered;
    }
    answer->body.append(data, room);
    answer->cut = true;
    return room;
}

int32_t socketError(CURLcode result) {
    switch (result) {
        case CURLE_OK:
            return HTTPSocket::NoError;
        case CURLE_OPERATION_TIMEDOUT:
            return HTTPSocket::TimedOut;
        case CURLE_COULDNT_RESOLVE_HOST:
            return HTTPSocket::NameResolutionError;
        case CURLE_COULDNT_CONNECT:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            return HTTPSocket::LostConnection;
        default:
            return HTTPSocket::OpenDriverError;
    }
}

// libcurl and the TLS and directory libraries beneath it load at the first request, not with every program
// that stands on the framework.
struct Curl {
    decltype(&curl_easy_init) init = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
};

// nullptr when the library or one of its functions is missing.
const Curl* curl() {
    static const Curl* bound = []() -> const Curl* {
        static LibraryOnDemand library("libcurl.so.4");
        static Curl functions;
        decltype(&curl_global_init) globalInit = nullptr;
        bool complete = library.Bind(globalInit, "curl_global_init") && library.Bind(functions.init, "curl_easy_init") &&
                        library.Bind(functions.setopt, "curl_easy_setopt") &&
                        library.Bind(functions.perform, "curl_easy_perform") &&
                        library.Bind(functions.cleanup, "curl_easy_cleanup");
        if (!complete || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
        return &functions;
    }();
    return bound;
}

}  // namespace

String HTTPSocket::Get(const String& url, int32_t timeoutSeconds) {
    const Curl* library = curl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> request(library ? library->init() : nullptr,
                                                                library ? library->cleanup : nullptr);
    if (!request) {
        errorCode_ = OpenDriverError;
        return String();
    }
    std::string address = url.ToUTF8();
    Answer answer;
    library->setopt(request.get(), CURLOPT_URL, address.c_str());
    library->setopt(request.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    library->setopt(request.get(), CURLOPT_NOSIGNAL, 1L);  // time-outs without signals, safe beside threads
    library->setopt(request.get(), CURLOPT_TIMEOUT_MS, timeoutSeconds > 0 ? timeoutSeconds * 1000L : 0L);
    library->setopt(request.get(), CURLOPT_WRITEFUNCTION, receive);
    library->setopt(request.get(), CURLOPT_WRITEDATA, &answer);
    CURLcode result = library->perform(request.get());
    if (result == CURLE_WRITE_ERROR && answer.cut) result = CURLE_OK;
    errorCode_ = socketError(result);
    return errorCode_ == NoError ? String(answer.body) : String();
}

}  // namespace framework
