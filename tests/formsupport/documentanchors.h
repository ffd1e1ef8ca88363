#pragma once

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

// The anchor names of a help document: the topics a help context can open.
inline QStringList anchorsOf(const QTextDocument &document)
{
    QStringList anchors;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            anchors += fragment.fragment().charFormat().anchorNames();
    return anchors;
}
