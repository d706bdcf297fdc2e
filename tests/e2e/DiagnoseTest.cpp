#include "support/SandboxProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace orvella;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kPatienceMs = 30'000;

struct Printed {
    int exitCode = -1;
    QString output;
    QString errors;

    [[nodiscard]] bool has(const QString& line) const { return output.split(u'\n').contains(line); }
};

Printed diagnose(const QStringList& arguments, const std::vector<std::pair<QString, QString>>& variables = {})
{
    auto environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : variables) {
        if (value.isNull())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ORVELLA_PROGRAM), QStringList {u"--diagnose"_s} + arguments);
    Printed printed;
    if (process.waitForFinished(kPatienceMs) && process.exitStatus() == QProcess::NormalExit)
        printed.exitCode = process.exitCode();
    printed.output = QString::fromUtf8(process.readAllStandardOutput());
    printed.errors = QString::fromUtf8(process.readAllStandardError());
    return printed;
}

/// Everything that the program keeps in its profile, as one text.
QString contentOf(const QString& folder)
{
    QString content;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            content += QString::fromUtf8(file.readAll());
    }
    return content;
}

} // namespace

/// The report that the program prints.
class DiagnoseTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void neitherADisplayNorABusIsNeeded()
    {
        const QTemporaryDir profile;
        const auto printed = diagnose({u"--profile"_s, profile.path()},
            {{u"DISPLAY"_s, {}}, {u"WAYLAND_DISPLAY"_s, {}}, {u"QT_QPA_PLATFORM"_s, {}},
                {u"DBUS_SESSION_BUS_ADDRESS"_s, {}}, {u"XDG_RUNTIME_DIR"_s, profile.path()}});

        QCOMPARE(printed.exitCode, 0);
        QVERIFY2(printed.has(u"running: no"_s), qUtf8Printable(printed.output));
        QVERIFY2(printed.has(u"an ad may open by itself: yes"_s), qUtf8Printable(printed.output));
        QVERIFY2(printed.has(u"keyring: has no token"_s), qUtf8Printable(printed.output));
    }

    void aDisplayThatLetsNobodyInIsNoObstacle()
    {
        const QTemporaryDir profile;
        const auto printed = diagnose({u"--profile"_s, profile.path()},
            {{u"DISPLAY"_s, u":9999"_s}, {u"WAYLAND_DISPLAY"_s, {}}, {u"QT_QPA_PLATFORM"_s, {}}});

        QCOMPARE(printed.exitCode, 0);
        QVERIFY2(printed.output.contains(u"shown through offscreen"_s), qUtf8Printable(printed.output));
    }

    void theRunningProgramTellsOfItselfAndNamesNobody()
    {
        const QTemporaryDir profile;
        SandboxProcess service({u"--fault"_s, u"heartbeat=status:500"_s});
        QVERIFY(!service.address().isEmpty());
        const QStringList options {
            u"--profile"_s, profile.path(), u"--set"_s, u"apiBaseURL=\""_s + service.address() + u'"'};
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(ORVELLA_PROGRAM), options);
        QTRY_VERIFY_WITH_TIMEOUT(diagnose(options).output.contains(u"error, 0 min ago"_s), kPatienceMs);

        const auto printed = diagnose(options, {{u"https_proxy"_s, u"http://anna:secret@proxy.inside"_s}});

        QCOMPARE(printed.exitCode, 0);
        QVERIFY2(printed.has(u"running: yes"_s), qUtf8Printable(printed.output));
        QVERIFY2(printed.has(u"keyring: has the device's token"_s), qUtf8Printable(printed.output));
        QVERIFY2(printed.has(u"service: another one, by the setting apiBaseURL"_s), qUtf8Printable(printed.output));
        const auto kept = contentOf(profile.path());
        static const QRegularExpression word(u"[\\w.-]{16,}"_s);
        QVERIFY(word.match(kept).hasMatch());
        // Token, identifiers, addresses: nothing that looks like one is in both.
        for (auto words = word.globalMatch(kept); words.hasNext();) {
            const auto found = words.next().captured();
            QVERIFY2(!printed.output.contains(found), qUtf8Printable(found));
        }
        for (const auto& name : {QSysInfo::machineHostName(), profile.path(), service.address(), u"anna"_s,
                 u"proxy.inside"_s, QDir::homePath(), qEnvironmentVariable("USER", u"no user name"_s)}) {
            const QRegularExpression asAWord(u"(?<!\\w)"_s + QRegularExpression::escape(name) + u"(?!\\w)"_s);
            QVERIFY2(!asAWord.match(printed.output).hasMatch(), qUtf8Printable(name));
        }

        program.terminate();
        QVERIFY(program.waitForFinished(kPatienceMs));
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(DiagnoseTest)

#include "DiagnoseTest.moc"
