// The text of resolved service addresses against the C library's inet_ntop over the same blocks,
// IPv4 and IPv6 in turn.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>

#include <cstring>
#include <string>
#include <vector>

#include "wrappers/cocoa/services/NSNetService.h"

namespace {

constexpr int BlockCount = 10000;

std::vector<sockaddr_storage> addresses() {
    std::vector<sockaddr_storage> blocks(BlockCount);
    for (int index = 0; index < BlockCount; ++index) {
        sockaddr_storage& block = blocks[index];
        // The bytes not set below must be zero: they form the long run of zeros in the middle of
        // each IPv6 address.
        std::memset(&block, 0, sizeof block);
        if (index % 2 == 0) {
            auto* ipv4 = reinterpret_cast<sockaddr_in*>(&block);
            ipv4->sin_family = AF_INET;
            ipv4->sin_port = htons(static_cast<uint16_t>(5000 + index));
            ipv4->sin_addr.s_addr = htonl(0x0a000000u + static_cast<uint32_t>(index));
        } else {
            auto* ipv6 = reinterpret_cast<sockaddr_in6*>(&block);
            ipv6->sin6_family = AF_INET6;
            ipv6->sin6_port = htons(80);
            ipv6->sin6_addr.s6_addr[0] = 0x20;
            ipv6->sin6_addr.s6_addr[1] = 0x01;
            ipv6->sin6_addr.s6_addr[14] = static_cast<uint8_t>(index >> 8);
            ipv6->sin6_addr.s6_addr[15] = static_cast<uint8_t>(index);
        }
    }
    return blocks;
}

void AddressText(benchmark::State& state) {
    std::vector<framework::MemoryBlock> blocks;
    // The copying is finished before the timed loop starts. Each block has the full size of
    // sockaddr_storage, whichever family it holds.
    for (const sockaddr_storage& address : addresses()) {
        framework::MemoryBlock block(sizeof address);
        std::memcpy(block.Data(), &address, sizeof address);
        blocks.push_back(std::move(block));
    }
    for (auto _ : state)
        for (const framework::MemoryBlock& block : blocks)
            benchmark::DoNotOptimize(Cocoa::NSNetService::sockaddrToString(block));
    // One iteration converts the whole set, so the count is multiplied by BlockCount to give a
    // rate per address.
    state.SetItemsProcessed(state.iterations() * BlockCount);
}

void InetNtop(benchmark::State& state) {
    std::vector<sockaddr_storage> blocks = addresses();
    for (auto _ : state)
        for (const sockaddr_storage& block : blocks) {
            // INET6_ADDRSTRLEN covers the longest IPv6 text with its terminator, and so any IPv4
            // text too.
            char text[INET6_ADDRSTRLEN];
            std::string result;
            if (block.ss_family == AF_INET) {
                const auto& ipv4 = reinterpret_cast<const sockaddr_in&>(block);
                inet_ntop(AF_INET, &ipv4.sin_addr, text, sizeof text);
                result = std::string(text) + ":" + std::to_string(ntohs(ipv4.sin_port));
            } else {
                const auto& ipv6 = reinterpret_cast<const sockaddr_in6&>(block);
                inet_ntop(AF_INET6, &ipv6.sin6_addr, text, sizeof text);
                // The brackets keep the address's own colons apart from the one before the port.
                result = "[" + std::string(text) + "]:" + std::to_string(ntohs(ipv6.sin6_port));
            }
            benchmark::DoNotOptimize(result);
        }
    state.SetItemsProcessed(state.iterations() * BlockCount);
}

BENCHMARK(AddressText);
BENCHMARK(InetNtop);

}  // namespace

BENCHMARK_MAIN();
