// The analytics upload takes the installer's proxy: through a real tinyproxy
// the collector gets the records, and a proxy that cannot be reached is named
// in the failure reason.
#include <gtest/gtest.h>

#include "CollectorProcess.h"
#include "analytics/sdk/BatchEncoding.h"
#include "analytics/sdk/RecordStore.h"
#include "support/ScopedProxySetting.h"
#include "support/TestSupport.h"
#include "support/TinyProxy.h"

namespace {

using telemetry::RecordStore;
using testing_support::ScopedProxySetting;
using testing_support::ScratchDir;

// Nothing listens on the unused port, so the proxy cannot be reached. Post reports status -1 with
// a reason that names the proxy URL, and the collector receives no record.
TEST(ProxyUpload, AProxyThatCannotBeReachedIsTheReason) {
    ScratchDir dir;
    sdk_tests::CollectorProcess collector(dir / "records.txt");
    const std::string proxy = "http://127.0.0.1:" + std::to_string(sdk_tests::UnusedPort());
    const ScopedProxySetting setting(proxy);
    const auto body = telemetry::encoding::BatchBody(R"([{"a":1}])");
    ASSERT_TRUE(body);
    const telemetry::HttpResponse response = RecordStore::Post(collector.Url(), *body);
    EXPECT_EQ(response.status, -1);
    EXPECT_EQ(response.body, "代理服务器 " + proxy + " 无法连接");
    EXPECT_TRUE(collector.Records().empty());
}

// The collector stores each record of the batch as its own line. The proxy's log must show a POST
// to the collector's full URL, the form a client uses when it sends through a forward proxy, so
// the request passed through it.
TEST(ProxyUpload, RecordsPassThroughTheProxy) {
    if (!testing_support::TinyProxy::Available()) GTEST_SKIP() << "tinyproxy is not installed";
    ScratchDir dir;
    sdk_tests::CollectorProcess collector(dir / "records.txt");
    testing_support::TinyProxy proxy;
    const ScopedProxySetting setting(proxy.Url());
    const auto body = telemetry::encoding::BatchBody(R"([{"a":1},{"b":"x"}])");
    ASSERT_TRUE(body);
    const telemetry::HttpResponse response = RecordStore::Post(collector.Url(), *body);
    EXPECT_EQ(response.status, 200) << response.body;
    EXPECT_EQ(collector.Records(), (std::vector<std::string>{R"({"a":1})", R"({"b":"x"})"}));
    EXPECT_NE(proxy.Log().find("POST " + collector.Url()), std::string::npos) << proxy.Log();
}

}  // namespace
