#include "formstate/SettingsDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include "formstate/FormSettings.h"
#include "formstate/StoreFiles.h"
#include "platform/core/AppInfo.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ProgramPlace.h"

namespace formstate {

const QString kSettingsFileName = QStringLiteral("settings.dat");
const QString kMemoFolder = QStringLiteral("System/");
const QString kListFolder = QStringLiteral("System/Settings/");

namespace {

// The system is asked; nothing is opened or made (a second start looks at the folder before
// it knows whether a running window owns it, and must change nothing there).
bool WritableInPlace(const QString& path) {
    return QFileInfo(path).isFile() && platform::MayWriteFile(path);
}

bool TakesNewFiles(const QString& dir) {
    return QFileInfo(dir).isDir() && platform::MayCreateFilesIn(dir);
}

}  // namespace

SettingsPlace ChooseSettingsPlace(const SettingsDirFacts& f) {
    if (f.underUsr) return SettingsPlace::UserDataDir;
    // A file that stands there must be writable in place; a missing one must be creatable.
    const bool settings = f.settingsExists ? f.settingsWritable : f.dirWritable;
    const bool sideFiles =
        (f.systemExists ? f.sideFilesExist || f.systemWritable : f.dirWritable) &&
        (!f.sideFilesExist || f.sideFilesWritable);
    return settings && sideFiles ? SettingsPlace::BesideExecutable : SettingsPlace::UserDataDir;
}

SettingsDirFacts ProbeSettingsDir(const QString& dir, const QStringList& sideFiles) {
    SettingsDirFacts f;
    // The package manager's tree is never written, not even probed by a temporary file.
    f.underUsr = platform::IsInstalledProgramDir(dir);
    if (f.underUsr) return f;
    f.dirWritable = TakesNewFiles(dir);
    const QString settings = dir + kSettingsFileName;
    f.settingsExists = QFileInfo(settings).isFile();
    f.settingsWritable = f.settingsExists && WritableInPlace(settings);
    const QString system = dir + kMemoFolder;
    f.systemExists = QFileInfo(system).isDir();
    if (!f.systemExists) return f;
    f.systemWritable = TakesNewFiles(system);
    if (sideFiles.isEmpty()) {
        // No list of the files a save writes: every file below System/ counts.
        f.sideFilesWritable = true;
        QDirIterator it(system, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            f.sideFilesExist = true;
            if (!WritableInPlace(it.next())) f.sideFilesWritable = false;
        }
        if (!f.sideFilesExist) f.sideFilesWritable = false;
        return f;
    }
    // The very side files the save writes: all of them there and writable in place, or
    // some missing, to be made in a folder that takes new files.
    f.sideFilesExist = true;
    f.sideFilesWritable = true;
    for (const QString& side : sideFiles) {
        const QString path = dir + side;
        if (!QFileInfo(path).isFile()) {
            f.sideFilesExist = false;
            if (!QFileInfo(QFileInfo(path).absolutePath()).isDir() ||
                !TakesNewFiles(QFileInfo(path).absolutePath() + u'/'))
                f.systemWritable = false;
        } else if (!WritableInPlace(path)) {
            f.sideFilesWritable = false;
        }
    }
    // One read-only file of the list sends the files elsewhere however the rest stand.
    if (!f.sideFilesWritable) f.sideFilesExist = true;
    return f;
}

QString UserDataDir() {
    return platform::UserDataFolder();
}

namespace {
QString& Decided() {
    static QString decided;
    return decided;
}
}  // namespace

void DecideSettingsDir() {
    if (!Decided().isEmpty()) return;
    const QString exeDir = platform::ExecutableDir();
    const SettingsDirFacts facts = ProbeSettingsDir(exeDir, SavedSideFiles());
    if (ChooseSettingsPlace(facts) == SettingsPlace::BesideExecutable) {
        Decided() = exeDir;
        // A prepared folder: its files are written in place from the start, as meant.
        if (!facts.dirWritable) ExpectWritingInPlace(exeDir);
        if (facts.systemExists && !facts.systemWritable) ExpectWritingInPlace(exeDir + kMemoFolder);
    } else {
        Decided() = UserDataDir();
    }
}

QString SettingsDir() {
    if (platform::ExecutableDirRedirected()) return platform::ExecutableDir();
    DecideSettingsDir();
    return Decided();
}

}  // namespace formstate
