#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include "s3/sigv4.h"

Q_DECLARE_METATYPE(s3::Pairs)

// The signer against AWS's published examples, and against botocore signing the same requests.
class TestSigV4 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void publishedExamplesSign_data();
    void publishedExamplesSign();
    void signaturesMatchBotocore_data();
    void signaturesMatchBotocore();
    void regionComesFromTheEndpoint_data();
    void regionComesFromTheEndpoint();
};

namespace {

s3::Pairs pairs(const QJsonArray &array)
{
    s3::Pairs result;
    for (const QJsonValue &pair : array)
        result.append({pair[0].toString().toUtf8(), pair[1].toString().toUtf8()});
    return result;
}

QJsonArray json(const s3::Pairs &pairs)
{
    QJsonArray array;
    for (const auto &[name, value] : pairs)
        array.append(QJsonArray{QString::fromUtf8(name), QString::fromUtf8(value)});
    return array;
}

} // namespace

void TestSigV4::publishedExamplesSign_data()
{
    QTest::addColumn<QJsonObject>("example");
    QFile file(QStringLiteral(TESSALY_S3_TEST_DIR "/s3-signing-examples.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray examples = QJsonDocument::fromJson(file.readAll())[QLatin1String("examples")].toArray();
    QVERIFY(examples.size() >= 2);
    for (const QJsonValue &example : examples)
        QTest::newRow(qPrintable(example[QLatin1String("name")].toString())) << example.toObject();
}

void TestSigV4::publishedExamplesSign()
{
    QFETCH(QJsonObject, example);
    const s3::Request request{example[QLatin1String("method")].toString().toUtf8(),
                              example[QLatin1String("path")].toString().toUtf8(),
                              s3::parseQuery(example[QLatin1String("query")].toString().toUtf8()),
                              pairs(example[QLatin1String("headers")].toArray()),
                              example[QLatin1String("payload_sha256")].toString().toUtf8()};
    const s3::Credentials credentials{example[QLatin1String("access_key")].toString(),
                                      example[QLatin1String("secret")].toString(),
                                      example[QLatin1String("region")].toString(),
                                      example[QLatin1String("service")].toString()};
    QCOMPARE(s3::signedHeaders(request.headers), example[QLatin1String("signed_headers")].toString().toUtf8());
    QCOMPARE(s3::signature(request, credentials), example[QLatin1String("signature")].toString().toUtf8());
}

void TestSigV4::signaturesMatchBotocore_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<s3::Pairs>("query");
    QTest::addColumn<s3::Pairs>("headers");

    const QByteArray empty = s3::emptyPayloadHash;
    const s3::Pairs base{{"Host", "s3.eu-west-3.amazonaws.com"}, {"x-amz-date", "20240311T081500Z"}};
    auto with = [&](s3::Pairs extra, const QByteArray &hash) {
        s3::Pairs headers = base;
        headers.append(extra);
        headers.append({"X-Amz-Content-SHA256", hash});
        return headers;
    };
    QTest::newRow("bucket list, empty payload") << QByteArray("GET") << QByteArray("/show/") << s3::Pairs{}
                                                << with({}, empty);
    QTest::newRow("listing query sorted and encoded")
        << QByteArray("GET") << QByteArray("/show")
        << s3::Pairs{{"prefix", "Saison 2/MP3/"}, {"list-type", "2"}, {"delimiter", "/"},
                     {"continuation-token", "1ueGcxLPRx1Tr/XYExHnhbYLgveDs2J/wm36Hy4vbOwM+A=="}}
        << with({}, empty);
    QTest::newRow("query name without value") << QByteArray("POST") << QByteArray("/show/MP3/long.mp3")
                                              << s3::Pairs{{"uploads", ""}} << with({{"Content-Type", "audio/mpeg"}}, empty);
    QTest::newRow("spaces, ampersand and unicode in the key")
        << QByteArray("PUT") << QByteArray("/show/MP3/a & b é 漢 (1)+$!.mp3") << s3::Pairs{}
        << with({{"Content-MD5", "1B2M2Y8AsgTpgAmY7PhCfg=="}, {"Content-Type", "audio/mpeg"}}, s3::unsignedPayload);
    QTest::newRow("unreserved characters kept") << QByteArray("DELETE") << QByteArray("/show/MP3/a-b_c.d~e.mp3")
                                                << s3::Pairs{} << with({}, empty);
    QTest::newRow("headers of any case, values trimmed")
        << QByteArray("PUT") << QByteArray("/show/feed.xml") << s3::Pairs{}
        << with({{"CACHE-control", "  max-age=300  "}, {"x-Amz-Meta-Title", "two   spaces inside"}}, s3::unsignedPayload);
    QTest::newRow("part of a multipart upload")
        << QByteArray("PUT") << QByteArray("/show/MP3/épisode 12.mp3")
        << s3::Pairs{{"uploadId", "VXBsb2FkIElE+/="}, {"partNumber", "10"}} << with({{"Content-MD5", "XrY7u+Ae7tCTyyK7j1rNww=="}}, s3::unsignedPayload);
}

void TestSigV4::signaturesMatchBotocore()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(s3::Pairs, query);
    QFETCH(s3::Pairs, headers);
    const s3::Credentials credentials{QStringLiteral("AKIAIOSFODNN7EXAMPLE"),
                                      QStringLiteral("wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY"),
                                      QStringLiteral("eu-west-3")};
    QByteArray hash;
    for (const auto &[name, value] : headers) {
        if (name.toLower() == "x-amz-content-sha256")
            hash = value;
    }
    const s3::Request request{method, path, query, headers, hash};

    const QJsonObject spec{{QStringLiteral("access_key"), credentials.accessKey},
                           {QStringLiteral("secret"), credentials.secret},
                           {QStringLiteral("region"), credentials.region},
                           {QStringLiteral("method"), QString::fromUtf8(method)},
                           {QStringLiteral("path"), QString::fromUtf8(path)},
                           {QStringLiteral("query"), json(query)},
                           {QStringLiteral("headers"), json(headers)}};
    QProcess python;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : environment.keys()) {
        if (name.startsWith(QLatin1String("AWS_")))
            environment.remove(name);
    }
    environment.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    python.setProcessEnvironment(environment);
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TESSALY_S3_TEST_DIR "/botosign.py")});
    python.write(QJsonDocument(spec).toJson());
    python.closeWriteChannel();
    QVERIFY(python.waitForFinished(30000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    QCOMPARE(s3::authorization(request, credentials), python.readAllStandardOutput().trimmed());
}

void TestSigV4::regionComesFromTheEndpoint_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("region");
    QTest::newRow("AWS") << "s3.eu-west-3.amazonaws.com" << "eu-west-3";
    QTest::newRow("AWS, old dash form") << "s3-ap-southeast-2.amazonaws.com" << "ap-southeast-2";
    QTest::newRow("AWS global") << "s3.amazonaws.com" << "us-east-1";
    QTest::newRow("AWS external-1") << "s3-external-1.amazonaws.com" << "us-east-1";
    QTest::newRow("Backblaze B2") << "s3.us-west-004.backblazeb2.com" << "us-west-004";
    QTest::newRow("Scaleway") << "S3.FR-PAR.SCW.CLOUD" << "fr-par";
    QTest::newRow("Cloudflare R2") << "0123abcd.r2.cloudflarestorage.com" << "auto";
    QTest::newRow("MinIO of one's own") << "minio.example.org" << "us-east-1";
    QTest::newRow("look-alike domain") << "s3.eu-west-3.amazonaws.com.example.org" << "us-east-1";
}

void TestSigV4::regionComesFromTheEndpoint()
{
    QFETCH(QString, host);
    QFETCH(QString, region);
    QCOMPARE(s3::regionOf(host), region);
}

QTEST_GUILESS_MAIN(TestSigV4)
#include "tst_sigv4.moc"
