// Replaced as the Linux readers arrive.
