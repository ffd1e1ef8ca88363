#pragma once

#include <QString>

// The home folder of the account the program runs as, from the password database.
QString accountHomeFolder();
