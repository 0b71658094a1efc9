#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "platform/Socket.h"
#include "support/TestSupport.h"

namespace {

// A connected pair on loopback.
struct Connection {
    Connection() {
        const platform::Socket listener = platform::Socket::ListenLoopback(0);
        client = platform::Socket::ConnectLoopback(listener.LocalPort());
        server = listener.Accept();
    }
    platform::Socket client, server;
};

std::string Pattern(size_t bytes) {
    std::string text(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>(i * 7 + i / 251);
    return text;
}

// What a file sends goes from where its stream stands (its buffer read
// ahead of that), the stream moves past it, and the end of the file gives
// fewer bytes and then none.
TEST(Socket, SendsAFileFromWhereItsStreamStands) {
    testing_support::ScratchDir dir;
    const std::string bytes = Pattern(300000);
    testing_support::WriteFile(dir / "file", bytes);
    Connection connection;
    ASSERT_TRUE(connection.client.Valid() && connection.server.Valid());
    std::string received;
    std::thread reader([&] {
        char buffer[65536];
        for (long n; (n = connection.client.Receive(buffer, sizeof buffer)) > 0;)
            received.append(buffer, static_cast<size_t>(n));
    });
    std::FILE* file = std::fopen((dir / "file").string().c_str(), "rb");
    ASSERT_TRUE(file);
    char first[10];
    ASSERT_EQ(std::fread(first, 1, sizeof first, file), sizeof first);
    EXPECT_EQ(connection.server.SendFile(file, 200000), 200000);
    EXPECT_EQ(std::ftell(file), 200010);
    EXPECT_EQ(connection.server.SendFile(file, 500000), 99990);
    EXPECT_EQ(connection.server.SendFile(file, 10), 0);
    std::fclose(file);
    connection.server.Close();
    reader.join();
    EXPECT_TRUE(received == bytes.substr(10)) << received.size() << " bytes received";
}

// A peer gone away fails the send; the program goes on.
TEST(Socket, SendingAFileToAPeerGoneAwayFails) {
    testing_support::ScratchDir dir;
    testing_support::WriteFile(dir / "file", Pattern(16 << 20));
    Connection connection;
    ASSERT_TRUE(connection.client.Valid() && connection.server.Valid());
    connection.client.Close();
    std::FILE* file = std::fopen((dir / "file").string().c_str(), "rb");
    ASSERT_TRUE(file);
    long long result = 0;
    // What the system still buffers may go before the failure shows.
    for (int i = 0; i < 16 && result >= 0; ++i) result = connection.server.SendFile(file, 1 << 20);
    std::fclose(file);
    EXPECT_EQ(result, -1);
}

}  // namespace
