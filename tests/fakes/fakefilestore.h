/*
 * Reads and replaces real files through Qt's file classes, counting each call and recording the
 * lock waits and leftover removals asked of it. beginReplacement refuses with lockBusy and the
 * holder's name while lockHeldBy is set. Otherwise it makes the parent folder, reads any existing
 * file and hands back a Replacement holding that content. The Replacement's commit writes through
 * QSaveFile, so the file changes only when the whole write succeeds.
 */
#pragma once

#include "platform/filestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Files on the disk through the toolkit alone, counting what is asked of them, with a lock that a
// test holds for another program.
class FakeFileStore : public FileStore
{
public:
    ReadResult read(const QByteArray &path, std::string &content) const override
    {
        ++reads;
        // Missing only when nothing is at the path; a folder, or a file that cannot be opened, is
        // Unusable.
        const QFileInfo info(QFile::decodeName(path));
        if (!info.exists())
            return ReadResult::Missing;
        QFile file(info.filePath());
        if (!info.isFile() || !file.open(QIODevice::ReadOnly))
            return ReadResult::Unusable;
        content = file.readAll().toStdString();
        return ReadResult::Read;
    }

    ReplacementStart beginReplacement(
        const QByteArray &path, std::chrono::milliseconds lockWait) const override
    {
        // Counted and recorded before the lock check, so refused attempts show in both.
        ++replacementsBegun;
        lockWaits.push_back(lockWait);
        ReplacementStart start;
        if (lockHeldBy) {
            start.lockBusy = true;
            start.lockHolder = *lockHeldBy;
            return start;
        }
        const QFileInfo info(QFile::decodeName(path));
        std::string content;
        // A failed mkpath, or an existing file that cannot be read, returns start with neither a
        // replacement nor lockBusy, which tells a failure apart from a busy lock.
        if (!QDir().mkpath(info.absolutePath())
            || (info.exists() && read(path, content) != ReadResult::Read))
            return start;
        start.replacement
            = std::make_unique<Replacement>(*this, info.filePath(), std::move(content));
        return start;
    }

    void removeLeftovers(const QByteArray &path) const override
    {
        leftoversRemoved.push_back(path);
    }

    // Who holds the files' lock, as the error names them; none while it is free.
    std::optional<std::string> lockHeldBy;

    mutable int reads = 0;
    mutable int replacementsBegun = 0;
    mutable int commits = 0;
    mutable std::vector<std::chrono::milliseconds> lockWaits;
    mutable std::vector<QByteArray> leftoversRemoved;

private:
    class Replacement : public FileReplacement
    {
    public:
        Replacement(const FakeFileStore &store, QString path, std::string content)
            : m_store(store)
            , m_path(std::move(path))
            , m_content(std::move(content))
        {
        }
        const std::string &content() const override { return m_content; }
        bool commit(std::string_view text) override
        {
            // Counted before the write, so failed commits count too.
            ++m_store.commits;
            // Unbuffered, a short write shows at once.
            QSaveFile file(m_path);
            // On a short write, commit() is never reached and the target keeps its old content.
            return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
                && file.write(text.data(), qint64(text.size())) == qint64(text.size())
                && file.commit();
        }

    private:
        // A reference, so commits lands on the store; the store must outlive the replacement.
        const FakeFileStore &m_store;
        QString m_path;
        std::string m_content;
    };
};
