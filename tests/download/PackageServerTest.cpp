// The package server's validators, which the resumed downloads rely on: an
// ETag and Last-Modified like nginx's, and If-Range deciding between the
// range asked for and the whole file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "DownloadFixtures.h"
#include "platform/Socket.h"
#include "support/TestSupport.h"

namespace download_tests {
namespace {

namespace fs = std::filesystem;

struct Answer {
    int status = 0;
    std::string head;  // the status line and headers
    std::string body;

    // A header's value, or empty.
    std::string Header(const std::string& name) const {
        const std::string key = "\r\n" + name + ": ";
        const size_t at = head.find(key);
        if (at == std::string::npos) return {};
        const size_t start = at + key.size();
        return head.substr(start, head.find("\r\n", start) - start);
    }
};

// One request on a connection of its own; the body is read as far as its
// Content-Length says (none for HEAD), as the server keeps the connection.
Answer Ask(int port, const std::string& method, const std::string& headers) {
    platform::Socket connection = platform::Socket::ConnectLoopback(static_cast<uint16_t>(port));
    const std::string request =
        method + " /files/p.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
    EXPECT_TRUE(connection.SendAll(request.data(), request.size()));
    std::string all;
    char buffer[4096];
    Answer answer;
    size_t end = std::string::npos;
    size_t length = 0;
    for (;;) {
        if (end == std::string::npos && (end = all.find("\r\n\r\n")) != std::string::npos) {
            answer.head = all.substr(0, end);
            const std::string header = answer.Header("Content-Length");
            length = method == "HEAD" || header.empty() ? 0 : std::stoul(header);
        }
        if (end != std::string::npos && all.size() >= end + 4 + length) break;
        const long n = connection.Receive(buffer, sizeof buffer);
        if (n <= 0) return answer;
        all.append(buffer, static_cast<size_t>(n));
    }
    answer.body = all.substr(end + 4, length);
    answer.status = std::stoi(answer.head.substr(9, 3));
    return answer;
}

class Validators : public testing::Test {
protected:
    Validators() {
        fs::create_directory(dir / "root");
        testing_support::WriteFile(dir / "root" / "p.bin", content);
        // A time in the past the test knows: 2026-03-01 12:34:56 UTC.
        const auto time = std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} +
                          std::chrono::hours{12} + std::chrono::minutes{34} +
                          std::chrono::seconds{56};
        fs::last_write_time(dir / "root" / "p.bin", std::chrono::file_clock::from_sys(time));
    }

    testing_support::ScratchDir dir;
    const std::string content = MakeContent(100000);
};

TEST_F(Validators, AreThoseOfTheFileOnEveryAnswer) {
    PackageServer server(dir / "root");
    for (const char* method : {"GET", "HEAD"}) {
        SCOPED_TRACE(method);
        const Answer answer = Ask(server.port(), method, "");
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.Header("Last-Modified"), "Sun, 01 Mar 2026 12:34:56 GMT");
        EXPECT_EQ(answer.Header("ETag"), "\"69a43270-186a0\"");
    }
}

TEST_F(Validators, IfRangeGetsTheRangeOnlyWhileItNamesTheFile) {
    PackageServer server(dir / "root");
    const Answer plain = Ask(server.port(), "GET", "");
    const std::string etag = plain.Header("ETag");
    const std::string date = plain.Header("Last-Modified");
    struct Case {
        const char* name;
        std::string ifRange;
        int status;
    };
    const Case cases[] = {
        {"no If-Range", "", 206},
        {"the ETag", etag, 206},
        {"the date", date, 206},
        {"the ETag made weak", "W/" + etag, 200},
        {"another ETag", "\"1-186a0\"", 200},
        {"another date", "Sun, 01 Mar 2026 12:34:57 GMT", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ifRange = c.ifRange.empty() ? "" : "If-Range: " + c.ifRange + "\r\n";
        const Answer answer = Ask(server.port(), "GET", "Range: bytes=1000-\r\n" + ifRange);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_TRUE(answer.body == (c.status == 206 ? content.substr(1000) : content));
    }
    // The file changed since: the old ETag no longer names it.
    testing_support::WriteFile(dir / "root" / "p.bin", content + "more");
    const Answer changed =
        Ask(server.port(), "GET", "Range: bytes=1000-\r\nIf-Range: " + etag + "\r\n");
    EXPECT_EQ(changed.status, 200);
    EXPECT_EQ(changed.body.size(), content.size() + 4);
    EXPECT_NE(changed.Header("ETag"), etag);
}

TEST_F(Validators, AServerWithoutThemHonoursEveryRange) {
    PackageServer server(dir / "root", 0, L"--no-validators");
    const Answer answer =
        Ask(server.port(), "GET", "Range: bytes=1000-\r\nIf-Range: \"1-186a0\"\r\n");
    EXPECT_EQ(answer.status, 206);
    EXPECT_TRUE(answer.body == content.substr(1000));
    EXPECT_EQ(answer.Header("ETag"), "");
    EXPECT_EQ(answer.Header("Last-Modified"), "");
}

}  // namespace
}  // namespace download_tests
