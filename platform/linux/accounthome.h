#pragma once

#include <QByteArray>

// The home folder of the account the program runs as, from the password database.
QByteArray accountHomeFolder();
