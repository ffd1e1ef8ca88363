#pragma once

#include "platform/filestore.h"

#include <QHash>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

// Settings files held in memory by path, for runs that read and replace a file thousands of times
// a second: no folder, no lock, no leftovers, and every replacement is granted.
class MemoryFileStore : public FileStore
{
public:
    void put(const QByteArray &path, std::string content)
    {
        m_files.insert(path, std::move(content));
    }
    std::string contentOf(const QByteArray &path) const { return m_files.value(path); }

    ReadResult read(const QByteArray &path, std::string &content) const override
    {
        const auto found = m_files.constFind(path);
        if (found == m_files.cend())
            return ReadResult::Missing;
        content = *found;
        return ReadResult::Read;
    }

    void removeLeftovers(const QByteArray &) const override { }

    ReplacementStart beginReplacement(const QByteArray &path, LockWait) const override
    {
        ReplacementStart start;
        start.replacement = std::make_unique<Replacement>(m_files, path);
        return start;
    }

private:
    class Replacement : public FileReplacement
    {
    public:
        Replacement(QHash<QByteArray, std::string> &files, QByteArray path)
            : m_files(files)
            , m_path(std::move(path))
            , m_content(files.value(m_path))
        {
        }
        const std::string &content() const override { return m_content; }
        bool commit(std::string_view text) override
        {
            m_files.insert(m_path, std::string(text));
            return true;
        }

    private:
        QHash<QByteArray, std::string> &m_files;
        QByteArray m_path;
        std::string m_content;
    };

    // Replacements change the files of a store that is otherwise only read.
    mutable QHash<QByteArray, std::string> m_files;
};
