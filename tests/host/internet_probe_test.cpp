// SPDX-License-Identifier: GPL-3.0-or-later
// The internet probe against a loopback HTTP server: every answer counts as linked, a closed port,
// a silent server or one that does not speak HTTP does not, the probe never blocks and runs one
// request at a time; and the proxy it takes from the environment.
#include "host/internet_probe.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrelon {
namespace {

using namespace std::chrono_literals;

// A loopback server that answers each request with a fixed status line (after protocol), or never
// answers when that is empty. It keeps the request heads it received.
class LoopbackServer {
public:
    explicit LoopbackServer(QByteArray statusLine, QByteArray protocol = "HTTP/1.1")
        : statusLine_(std::move(statusLine)), protocol_(std::move(protocol)) {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()));
    }
    const std::vector<QByteArray>& requests() const { return requests_; }

private:
    void accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                buffer_ += socket->readAll();
                const qsizetype end = buffer_.indexOf("\r\n\r\n");
                if (end < 0) return;
                requests_.push_back(buffer_.left(end));
                buffer_.remove(0, end + 4);
                if (statusLine_.isEmpty()) return;
                socket->write(protocol_ + ' ' + statusLine_ +
                              "\r\nContent-Length: 2\r\nContent-Type: text/plain\r\n\r\nok");
            });
        }
    }

    QTcpServer server_;
    QByteArray statusLine_;
    QByteArray protocol_;
    QByteArray buffer_;
    std::vector<QByteArray> requests_;
};

// Runs the event loop until the probe has answered (or a generous bound has passed).
std::optional<bool> Await(const std::optional<bool>& result) {
    return QTest::qWaitFor([&] { return result.has_value(); }, 20000) ? result : std::nullopt;
}

TEST(InternetProbe, AnyHttpAnswerMeansLinked) {
    for (const char* status : {"200 OK", "301 Moved Permanently", "404 Not Found",
                               "500 Internal Server Error", "502 Bad Gateway"}) {
        LoopbackServer server(status);
        std::optional<bool> linked;
        InternetProbe probe([&](bool l) { linked = l; }, server.url());
        probe.start();
        EXPECT_EQ(Await(linked), true) << status;
    }
}

TEST(InternetProbe, NoServerOrNoAnswerInTimeMeansNotLinked) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl refused(QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort()));
    closed.close();
    LoopbackServer silent{QByteArray()};
    LoopbackServer notHttp("200 OK", "SSH-2.0-OpenSSH_9.6");
    QUrl https = silent.url();
    https.setScheme(QStringLiteral("https"));  // not spoken: the server is never asked

    for (const QUrl& url : {refused, silent.url(), notHttp.url(), https}) {
        std::optional<bool> linked;
        InternetProbe probe([&](bool l) { linked = l; }, url, 300ms);
        probe.start();
        EXPECT_FALSE(linked.has_value()) << url.toString().toStdString();  // not inside start()
        EXPECT_EQ(Await(linked), false) << url.toString().toStdString();
    }
    EXPECT_EQ(silent.requests().size(), 1u);  // it was reached, and timed out waiting
}

TEST(InternetProbe, AsksTheServerItselfAsKestrelon) {
    LoopbackServer server("200 OK");
    std::optional<bool> linked;
    InternetProbe probe([&](bool l) { linked = l; }, server.url());
    probe.start();
    ASSERT_EQ(Await(linked), true);
    ASSERT_EQ(server.requests().size(), 1u);
    const QByteArray head = server.requests()[0];
    EXPECT_TRUE(head.startsWith("GET / HTTP/1.1\r\n")) << head.toStdString();
    EXPECT_TRUE(head.contains("\r\nUser-Agent: Kestrelon\r\n")) << head.toStdString();
    EXPECT_TRUE(head.contains("\r\nCache-Control: no-cache\r\n")) << head.toStdString();
}

TEST(InternetProbe, ReturnsAtOnceAndRunsOneRequestAtATime) {
    LoopbackServer server("200 OK");
    int answers = 0;
    InternetProbe* self = nullptr;
    InternetProbe probe(
        [&](bool) {
            if (++answers == 1) self->start();  // a result may start the next probe
        },
        server.url());
    self = &probe;

    probe.start();
    EXPECT_TRUE(probe.running());
    EXPECT_EQ(answers, 0);  // the answer comes from the event loop, not from start()
    probe.start();          // joins the running probe
    probe.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers == 2; }, 20000));
    EXPECT_FALSE(probe.running());
    QTest::qWait(100);  // nothing else arrives late
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST(InternetProbe, AProbeLeftRunningIsDroppedWithoutAnAnswer) {
    LoopbackServer silent{QByteArray()};
    int answers = 0;
    {
        InternetProbe probe([&](bool) { ++answers; }, silent.url(), 200ms);
        probe.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !silent.requests().empty(); }, 20000));
    }
    QTest::qWait(400);
    EXPECT_EQ(answers, 0);
}

// A name is resolved off the loop and each of its addresses tried in turn (localhost may name
// ::1 first, where nobody listens); a probe dropped while the name is looked up never answers.
TEST(InternetProbe, ResolvesANameAndMayBeDroppedMeanwhile) {
    LoopbackServer server("200 OK");
    QUrl byName = server.url();
    byName.setHost(QStringLiteral("localhost"));
    std::optional<bool> linked;
    InternetProbe probe([&](bool l) { linked = l; }, byName);
    probe.start();
    EXPECT_FALSE(linked.has_value());
    EXPECT_EQ(Await(linked), true);

    // Given a moment of the loop first, a probe may finish before it is dropped; once dropped,
    // it must never answer.
    int answersAfterDrop = 0;
    for (int i = 0; i < 20; ++i) {
        auto dropped = std::make_shared<bool>(false);
        {
            InternetProbe probe(
                [&answersAfterDrop, dropped](bool) {
                    if (*dropped) ++answersAfterDrop;
                },
                byName);
            probe.start();
            if (i % 2) QTest::qWait(1);
        }
        *dropped = true;
    }
    QTest::qWait(300);
    EXPECT_EQ(answersAfterDrop, 0);
}

// The proxy as the environment gives it, and the hosts that go around it.
TEST(InternetProbe, ProxyForFollowsTheEnvironment) {
    const std::map<std::string, QByteArray> lan = {{"http_proxy", "http://proxy.lan:3128"}};
    const auto with = [&](const char* name, QByteArray value) {
        auto environment = lan;
        environment[name] = std::move(value);
        return environment;
    };
    struct Case {
        std::map<std::string, QByteArray> environment;
        const char* target;
        const char* proxy;  // "host:port[ authorization]", or "" for none
    };
    const Case cases[] = {
        {{}, "http://example.com/", ""},
        {lan, "http://example.com/", "proxy.lan:3128"},
        {{{"HTTP_PROXY", "proxy.lan:3128/"}}, "http://example.com/", "proxy.lan:3128"},
        {with("HTTP_PROXY", "other.lan:8080"), "http://example.com/", "proxy.lan:3128"},
        {{{"http_proxy", ""}, {"HTTP_PROXY", "proxy.lan:3128"}},
         "http://example.com/",
         "proxy.lan:3128"},
        {{{"http_proxy", "proxy.lan"}}, "http://example.com/", "proxy.lan:1080"},
        {{{"http_proxy", "http://user:pa%20ss@proxy.lan:3128/"}},
         "http://example.com/",
         "proxy.lan:3128 Basic dXNlcjpwYSBzcw=="},
        {{{"http_proxy", "socks5://proxy.lan:1080"}}, "http://example.com/", ""},
        {with("no_proxy", "example.com"), "http://example.com/", ""},
        {with("NO_PROXY", "other.org, .EXAMPLE.com"), "http://www.example.com/", ""},
        {with("no_proxy", "ample.com"), "http://example.com/", "proxy.lan:3128"},
        {with("no_proxy", "*"), "http://example.com/", ""},
        {lan, "http://localhost:8080/", ""},
        {lan, "http://127.1.2.3/", ""},
        {lan, "http://[::1]:8080/", ""},
        {lan, "http://[::ffff:127.0.0.1]/", ""},
        {lan, "http://126.255.255.255/", "proxy.lan:3128"},
        {lan, "http://[::2]/", "proxy.lan:3128"},
        {lan, "https://example.com/", ""},
    };
    for (const Case& c : cases) {
        const auto environment = [&](const char* name) {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? QByteArray() : found->second;
        };
        const std::optional<HttpProxy> proxy = ProxyFor(QUrl(c.target), environment);
        std::string got;
        if (proxy) {
            got = proxy->host.toStdString() + ':' + std::to_string(proxy->port);
            if (!proxy->authorization.isEmpty()) got += ' ' + proxy->authorization.toStdString();
        }
        std::string set;
        for (const auto& [name, value] : c.environment)
            set += name + '=' + value.toStdString() + ' ';
        EXPECT_EQ(got, c.proxy) << set << c.target;
    }
}

// Through a proxy: the request names the whole address, carries the proxy's credentials, and the
// proxy's own gateway errors mean the site was not reached.
TEST(InternetProbe, ThroughAProxyAsksForTheWholeAddress) {
    for (const auto& [status, expected] : {std::pair{"200 OK", true},
                                           {"404 Not Found", true},
                                           {"502 Bad Gateway", false},
                                           {"503 Service Unavailable", false},
                                           {"504 Gateway Timeout", false}}) {
        LoopbackServer proxy(status);
        const QByteArray address =
            "probe:secret@127.0.0.1:" + QByteArray::number(proxy.url().port());
        std::optional<bool> linked;
        InternetProbe probe([&](bool l) { linked = l; },
                            QUrl(QStringLiteral("http://example.com/")), kInternetProbeTimeout,
                            [&](const char* name) {
                                return qstrcmp(name, "http_proxy") == 0 ? address : QByteArray();
                            });
        probe.start();
        EXPECT_EQ(Await(linked), expected) << status;
        ASSERT_EQ(proxy.requests().size(), 1u) << status;
        const QByteArray head = proxy.requests()[0];
        EXPECT_TRUE(head.startsWith("GET http://example.com/ HTTP/1.1\r\nHost: example.com\r\n"))
            << head.toStdString();
        EXPECT_TRUE(head.contains("\r\nProxy-Authorization: Basic cHJvYmU6c2VjcmV0\r\n"))
            << head.toStdString();
    }
}

}  // namespace
}  // namespace kestrelon
