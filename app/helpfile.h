#pragma once

#include <QString>

// Where the program finds a help file: beside its other data (<program folder>/../share/kestra),
// else the copy in the build tree; when neither is there, the place beside the data.
QString helpFilePath(const QString &fileName);
