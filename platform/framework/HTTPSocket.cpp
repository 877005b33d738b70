#include "platform/framework/HTTPSocket.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>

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

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

String HTTPSocket::Get(const String& url, int32_t timeoutSeconds) {
    initialiseOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> request(curl_easy_init(), curl_easy_cleanup);
    if (!request) {
        errorCode_ = OpenDriverError;
        return String();
    }
    std::string address = url.ToUTF8();
    Answer answer;
    curl_easy_setopt(request.get(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(request.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(request.get(), CURLOPT_NOSIGNAL, 1L);  // time-outs without signals, safe beside threads
    curl_easy_setopt(request.get(), CURLOPT_TIMEOUT_MS, timeoutSeconds > 0 ? timeoutSeconds * 1000L : 0L);
    curl_easy_setopt(request.get(), CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(request.get(), CURLOPT_WRITEDATA, &answer);
    CURLcode result = curl_easy_perform(request.get());
    if (result == CURLE_WRITE_ERROR && answer.cut) result = CURLE_OK;
    errorCode_ = socketError(result);
    return errorCode_ == NoError ? String(answer.body) : String();
}

}  // namespace framework
