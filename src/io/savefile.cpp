#include "io/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryFile>

bool commitSaveFile(QSaveFile& file, QString* error)
{
    // A write that already failed leaves the error set; the final flush is checked here because
    // commit() does not.
    if (file.error() != QFileDevice::NoError || !file.flush() || file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writeWholeFile(const QString& path, const QByteArray& content, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(content) != content.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        file.commit();
        return false;
    }
    return commitSaveFile(file, error);
}

namespace {

// A name beside path that no file has yet.
QString unusedNameBeside(const QString& path)
{
    QTemporaryFile reserve(path + QStringLiteral(".XXXXXX"));
    return reserve.open() ? reserve.fileName() : QString();
}

} // namespace

bool writeWholeFiles(const QList<QPair<QString, QByteArray>>& files, QString* error)
{
    auto fail = [error](const QString& path, const QString& reason) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, reason);
        return false;
    };
    // Every new content complete beside its target before any target changes: a full or
    // read-only disk stops the writing here, with every target as it was. New files get the
    // permissions any new file gets, replacing ones those of the file they replace.
    QStringList written;
    auto removeWritten = [&written] {
        for (const QString& path : qAsConst(written))
            QFile::remove(path);
    };
    for (const auto& file : files) {
        if (QFileInfo(file.first).isDir()) {
            removeWritten();
            return fail(file.first, QStringLiteral("a folder has that name"));
        }
        QFile next(unusedNameBeside(file.first));
        if (next.fileName().isEmpty() || !next.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            removeWritten();
            return fail(file.first, next.fileName().isEmpty() ? QStringLiteral("cannot write beside it") : next.errorString());
        }
        written.append(next.fileName());
        if (next.write(file.second) != file.second.size() || !next.flush()) {
            const QString reason = next.errorString();
            next.close();
            removeWritten();
            return fail(file.first, reason);
        }
        next.close();
        if (QFile::exists(file.first))
            QFile::setPermissions(next.fileName(), QFile::permissions(file.first));
    }
    // Then the targets change by renames alone, which take no room on the disk; the previous
    // files stay aside until every new one is in place, and go back should one fail.
    QStringList aside;
    int placed = 0;
    for (; placed < files.size(); ++placed) {
        const QString& target = files.at(placed).first;
        QString previous;
        if (QFile::exists(target)) {
            previous = unusedNameBeside(target);
            if (previous.isEmpty() || !QFile::rename(target, previous))
                break;
        }
        aside.append(previous);
        if (!QFile::rename(written.at(placed), target))
            break;
    }
    if (placed == files.size()) {
        for (const QString& previous : qAsConst(aside)) {
            if (!previous.isEmpty())
                QFile::remove(previous);
        }
        return true;
    }
    for (int i = aside.size() - 1; i >= 0; --i) {
        const QString& target = files.at(i).first;
        if (i < placed)
            QFile::remove(target);
        if (!aside.at(i).isEmpty())
            QFile::rename(aside.at(i), target);
    }
    for (int i = placed; i < written.size(); ++i)
        QFile::remove(written.at(i));
    return fail(files.at(placed).first, QStringLiteral("cannot replace it"));
}
