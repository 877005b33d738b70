// Streams over a socket: Foundation stream subclasses whose reads and writes block as the platform's
// do, so that a caller reads what the peer sends, when it comes, without a run loop. A regular file's
// descriptor serves as such a socket where Foundation cannot open the file itself.
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFError.h"
#include "platform/corefoundation/CFNumber.h"
#include "platform/corefoundation/CFStream.h"
#include "platform/corefoundation/Guard.h"
#include "platform/corefoundation/Objects.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Owned.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/RegularFile.h"
#include "platform/gnustep/foundation/Replacement.h"

using namespace corefoundation;

namespace {

// The socket both streams of a pair use. A socket the layer makes itself, for a signature or a host, is
// made and connected when the first stream opens and closed when both streams are gone; a caller's socket
// is left open.
struct Connection {
    int socket = -1;
    bool owned = false;
    int failure = 0;                       // errno of making or connecting the socket
    std::function<int(int&)> connectPeer;  // the layer's own socket, connected, or -1 with the errno; run once
    std::string hostName;                  // the host a pair was asked for

    ~Connection() {
        if (owned && socket >= 0) ::close(socket);
    }

    bool Connect() {
        if (connectPeer) socket = std::exchange(connectPeer, nullptr)(failure);
        return !failure;
    }
};

// A new socket of the family, type and protocol connected to the address; -1 with the errno otherwise.
int connectedSocket(int family, int type, int protocol, const sockaddr* address, socklen_t length, int& failure) {
    int socket = ::socket(family, type | SOCK_CLOEXEC, protocol);
    if (socket < 0) {
        failure = errno;
        return -1;
    }
    int answer;
    do {
        answer = ::connect(socket, address, length);
    } while (answer != 0 && errno == EINTR);
    if (answer == 0) return socket;
    failure = errno;
    ::close(socket);
    return -1;
}

constexpr uint32_t kLargestPort = 65535;

// The first of the host's addresses that accepts a stream connection. A number beyond the largest port
// names none: given as text, the resolver would keep its low 16 bits and reach another port.
int connectedToHost(const std::string& host, uint32_t port, int& failure) {
    if (port > kLargestPort) {
        failure = EINVAL;
        return -1;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        failure = EHOSTUNREACH;
        return -1;
    }
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
    for (addrinfo* address = found; address; address = address->ai_next) {
        int socket = connectedSocket(address->ai_family, address->ai_socktype, address->ai_protocol, address->ai_addr,
                                     address->ai_addrlen, failure);
        if (socket >= 0) {
            failure = 0;
            return socket;
        }
    }
    return -1;
}

struct StreamState {
    std::shared_ptr<Connection> connection;
    bool input = true;
    objc::NSUInteger status = kCFStreamStatusNotOpen;
    objc::Owned error;       // the NSError of the failure that ended the stream
    objc::Owned properties;  // NSMutableDictionary: what callers set, and the socket's own values
};

// Both kept for the whole run: streams are still released while statics go.
std::mutex& tableLock() {
    static auto& lock = *new std::mutex;
    return lock;
}

std::unordered_map<objc::Id, std::shared_ptr<StreamState>>& states() {
    static auto& table = *new std::unordered_map<objc::Id, std::shared_ptr<StreamState>>;
    return table;
}

std::shared_ptr<StreamState> stateOf(objc::Id stream) {
    std::lock_guard<std::mutex> hold(tableLock());
    auto at = states().find(stream);
    return at == states().end() ? nullptr : at->second;
}

void releaseState(objc::Id self) {
    std::shared_ptr<StreamState> state;  // released outside the lock: it may close the socket
    std::lock_guard<std::mutex> hold(tableLock());
    auto at = states().find(self);
    if (at == states().end()) return;
    state = std::move(at->second);
    states().erase(at);
}

void fail(StreamState& state, int failure) {
    state.status = kCFStreamStatusError;
    state.error = objc::Owned(toId(CFErrorCreate(nullptr, kCFErrorDomainPOSIX, failure, nullptr)));
}

// Every method of the classes answers its default rather than let an exception into the runtime.
using gnustep::guarded;

bool readyFor(int socket, short events) {
    pollfd watched{socket, events, 0};
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & (events | POLLHUP | POLLERR));
}

void setValue(objc::Id dictionary, CFStringRef key, const void* owned) {
    objc::Owned value(toId(owned));
    if (value.get()) objc::send(dictionary, "setObject:forKey:", value.get(), toId(key));
}

// The socket's own properties, read afresh on each request: its descriptor, and for an Internet peer
// the host the pair was asked for (else the peer's numeric address) and the peer's port.
void refreshSocketProperties(const StreamState& state) {
    const Connection& connection = *state.connection;
    if (connection.socket < 0) return;
    objc::Id properties = state.properties.get();
    setValue(properties, kCFStreamPropertySocketNativeHandle,
             CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(&connection.socket), sizeof connection.socket));
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(connection.socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return;
    if (peer.ss_family != AF_INET && peer.ss_family != AF_INET6) return;
    char host[NI_MAXHOST], service[NI_MAXSERV];
    if (::getnameinfo(reinterpret_cast<sockaddr*>(&peer), length, host, sizeof host, service, sizeof service,
                      NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return;
    std::string name = connection.hostName.empty() ? host : connection.hostName;
    setValue(properties, kCFStreamPropertySocketRemoteHostName, objc::toNSString(name.c_str()).take());
    int32_t port = std::stoi(service);
    setValue(properties, kCFStreamPropertySocketRemotePortNumber, CFNumberCreate(nullptr, kCFNumberSInt32Type, &port));
}

bool isSocketKey(objc::Id key) {
    for (CFStringRef socketKey : {kCFStreamPropertySocketNativeHandle, kCFStreamPropertySocketRemoteHostName,
                                  kCFStreamPropertySocketRemotePortNumber})
        if (objc::send<objc::BOOL>(key, "isEqualToString:", toId(socketKey))) return true;
    return false;
}

// Methods common to both directions.

void openImp(objc::Id self, objc::Sel) {
    guarded("Socket stream open", 0, [&] {
        std::shared_ptr<StreamState> state = stateOf(self);
        if (!state || state->status != kCFStreamStatusNotOpen) return 0;
        if (state->connection->Connect())
            state->status = kCFStreamStatusOpen;
        else
            fail(*state, state->connection->failure);
        return 0;
    });
}

void closeImp(objc::Id self, objc::Sel) {
    guarded("Socket stream close", 0, [&] {
        std::shared_ptr<StreamState> state = stateOf(self);
        if (!state || state->status == kCFStreamStatusClosed) return 0;
        state->status = kCFStreamStatusClosed;
        // The peer reads the end of the data once the layer's own socket is closed for writing.
        if (!state->input && state->connection->owned) ::shutdown(state->connection->socket, SHUT_WR);
        return 0;
    });
}

objc::NSUInteger statusImp(objc::Id self, objc::Sel) {
    return guarded("Socket stream streamStatus", objc::NSUInteger{kCFStreamStatusError}, [&] {
        std::shared_ptr<StreamState> state = stateOf(self);
        return state ? state->status : objc::NSUInteger{kCFStreamStatusError};
    });
}

objc::Id errorImp(objc::Id self, objc::Sel) {
    return guarded("Socket stream streamError", objc::Id{}, [&] {
        std::shared_ptr<StreamState> state = stateOf(self);
        return state ? state->error.get() : nullptr;
    });
}

objc::Id propertyImp(objc::Id self, objc::Sel, objc::Id key) {
    return guarded("Socket stream propertyForKey:", objc::Id{}, [&]() -> objc::Id {
        std::shared_ptr<StreamState> state = stateOf(self);
        if (!state || !key) return nullptr;
        if (isSocketKey(key)) refreshSocketProperties(*state);
        return objc::send<objc::Id>(state->properties.get(), "objectForKey:", key);
    });
}

objc::BOOL setPropertyImp(objc::Id self, objc::Sel, objc::Id value, objc::Id key) {
    return guarded("Socket stream setProperty:forKey:", objc::BOOL{0}, [&] {
        std::shared_ptr<StreamState> state = stateOf(self);
        if (!state || !key || isSocketKey(key)) return objc::BOOL{0};
        if (value)
            objc::send(state->properties.get(), "setObject:forKey:", value, key);
        else
            objc::send(state->properties.get(), "removeObjectForKey:", key);
        return objc::BOOL{1};
    });
}

// One transfer: a blocking read or write that a signal does not cut short. The end of the data, or a
// failure, ends the stream.
objc::NSInteger transfer(objc::Id self, uint8_t* readInto, const uint8_t* writeFrom, objc::NSUInteger length) {
    std::shared_ptr<StreamState> state = stateOf(self);
    if (!state || (!readInto && !writeFrom)) return -1;
    if (state->status == kCFStreamStatusAtEnd) return 0;
    if (state->status != kCFStreamStatusOpen) return -1;
    int socket = state->connection->socket;
    ssize_t count;
    do {
        // A write to a peer that has gone fails with EPIPE instead of ending the program with SIGPIPE.
        count = readInto ? ::read(socket, readInto, length) : ::send(socket, writeFrom, length, MSG_NOSIGNAL);
        if (count < 0 && errno == ENOTSOCK && writeFrom) count = ::write(socket, writeFrom, length);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        fail(*state, errno);
    else if (count == 0 && readInto && length > 0)
        state->status = kCFStreamStatusAtEnd;
    return count;
}

objc::NSInteger readImp(objc::Id self, objc::Sel, uint8_t* buffer, objc::NSUInteger length) {
    return guarded("Socket stream read:maxLength:", objc::NSInteger{-1}, [&] { return transfer(self, buffer, nullptr, length); });
}

objc::NSInteger writeImp(objc::Id self, objc::Sel, const uint8_t* buffer, objc::NSUInteger length) {
    return guarded("Socket stream write:maxLength:", objc::NSInteger{-1}, [&] { return transfer(self, nullptr, buffer, length); });
}

objc::BOOL readyImp(objc::Id self, short events) {
    return guarded("Socket stream readiness", objc::BOOL{0}, [&] {
        std::shared_ptr<StreamState> state = stateOf(self);
        return objc::BOOL(state && state->status == kCFStreamStatusOpen && readyFor(state->connection->socket, events));
    });
}

objc::BOOL hasBytesImp(objc::Id self, objc::Sel) { return readyImp(self, POLLIN); }
objc::BOOL hasSpaceImp(objc::Id self, objc::Sel) { return readyImp(self, POLLOUT); }

objc::BOOL noBufferImp(objc::Id, objc::Sel, uint8_t**, objc::NSUInteger*) { return 0; }

objc::ClassRef streamClass(bool input) {
    static objc::ClassRef classes[2] = {};
    static std::once_flag built[2];
    std::call_once(built[input], [input] {
        const char* name = input ? "CorvaneSocketInputStream" : "CorvaneSocketOutputStream";
        if ((classes[input] = objc::lookUpClass(name))) return;
        objc::ClassBuilder builder(objc::lookUpClass(input ? "NSInputStream" : "NSOutputStream"), name);
        auto add = [&](const char* selector, auto function, const char* types) {
            builder.AddMethod(objc::selector(selector), objc::function_cast<objc::Imp>(function), types);
        };
        add("open", &openImp, "v16@0:8");
        add("close", &closeImp, "v16@0:8");
        add("streamStatus", &statusImp, "Q16@0:8");
        add("streamError", &errorImp, "@16@0:8");
        add("propertyForKey:", &propertyImp, "@24@0:8@16");
        add("setProperty:forKey:", &setPropertyImp, "C32@0:8@16@24");
        if (input) {
            add("read:maxLength:", &readImp, "q32@0:8*16Q24");
            add("hasBytesAvailable", &hasBytesImp, "C16@0:8");
            add("getBuffer:length:", &noBufferImp, "C32@0:8^*16^Q24");
        } else {
            add("write:maxLength:", &writeImp, "q32@0:8r*16Q24");
            add("hasSpaceAvailable", &hasSpaceImp, "C16@0:8");
        }
        builder.AddDealloc<&releaseState>();
        classes[input] = builder.Register();
    });
    return classes[input];
}

objc::Id newStream(bool input, const std::shared_ptr<Connection>& connection) {
    auto state = std::make_shared<StreamState>();
    state->connection = connection;
    state->input = input;
    state->properties = objc::Owned(create("NSMutableDictionary", "init"));
    objc::Owned stream(objc::send<objc::Id>(objc::send<objc::Id>(objc::as_id(streamClass(input)), "alloc"), "init"));
    std::lock_guard<std::mutex> hold(tableLock());
    states()[stream.get()] = std::move(state);
    return stream.take();
}

// Both streams asked for, or neither: a stream made is given back when its partner cannot be made.
void handOut(const std::shared_ptr<Connection>& connection, CFReadStreamRef* readStream, CFWriteStreamRef* writeStream) {
    objc::Owned input(readStream ? newStream(true, connection) : nullptr);
    objc::Owned output(writeStream ? newStream(false, connection) : nullptr);
    if (readStream) *readStream = fromId<CFReadStreamRef>(input.take());
    if (writeStream) *writeStream = fromId<CFWriteStreamRef>(output.take());
}

}  // namespace

extern "C" {

void CFStreamCreatePairWithSocket(CFAllocatorRef, CFSocketNativeHandle sock, CFReadStreamRef* readStream,
                                  CFWriteStreamRef* writeStream) {
    if (readStream) *readStream = nullptr;
    if (writeStream) *writeStream = nullptr;
    corefoundation::guarded([&] {
        auto connection = std::make_shared<Connection>();
        connection->socket = sock;
        if (sock < 0) connection->failure = EBADF;
        handOut(connection, readStream, writeStream);
    });
}

CFReadStreamRef CorvaneCFReadStreamCreateWithFilePath(const char* path) {
    if (!path) return nullptr;
    return corefoundation::guarded(nullptr, [&] {
        auto connection = std::make_shared<Connection>();
        connection->owned = true;
        connection->connectPeer = [file = std::string(path)](int& failure) {
            framework::RegularFile opened(file);
            int descriptor = opened.IsOpen() ? fcntl(opened.Descriptor(), F_DUPFD_CLOEXEC, 0) : -1;
            if (descriptor < 0) failure = opened.IsOpen() ? errno : opened.Error();
            return descriptor;
        };
        return fromId<CFReadStreamRef>(newStream(true, connection));
    });
}

void CFStreamCreatePairWithPeerSocketSignature(CFAllocatorRef, const CFSocketSignature* signature,
                                               CFReadStreamRef* readStream, CFWriteStreamRef* writeStream) {
    if (readStream) *readStream = nullptr;
    if (writeStream) *writeStream = nullptr;
    if (!signature) return;
    corefoundation::guarded([&] {
        auto connection = std::make_shared<Connection>();
        connection->owned = true;
        CFIndex length = signature->address ? CFDataGetLength(signature->address) : 0;
        if (length <= 0) {
            connection->failure = EDESTADDRREQ;
        } else {
            const uint8_t* bytes = CFDataGetBytePtr(signature->address);
            std::vector<uint8_t> address(bytes, bytes + length);
            // Streams carry bytes in order: a signature that names no socket type gets a stream socket.
            int type = signature->socketType ? signature->socketType : SOCK_STREAM;
            connection->connectPeer = [family = signature->protocolFamily, type, protocol = signature->protocol,
                                       address = std::move(address)](int& failure) {
                return connectedSocket(family, type, protocol, reinterpret_cast<const sockaddr*>(address.data()),
                                       static_cast<socklen_t>(address.size()), failure);
            };
        }
        handOut(connection, readStream, writeStream);
    });
}

void CFStreamCreatePairWithSocketToHost(CFAllocatorRef, CFStringRef host, uint32_t port, CFReadStreamRef* readStream,
                                        CFWriteStreamRef* writeStream) {
    if (readStream) *readStream = nullptr;
    if (writeStream) *writeStream = nullptr;
    if (!host) return;
    corefoundation::guarded([&] {
        auto connection = std::make_shared<Connection>();
        connection->owned = true;
        connection->hostName = objc::toString(toId(host)).ToUTF8();
        connection->connectPeer = [host = connection->hostName, port](int& failure) {
            return connectedToHost(host, port, failure);
        };
        handOut(connection, readStream, writeStream);
    });
}

}  // extern "C"
