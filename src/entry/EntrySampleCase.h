#pragma once

#include <QString>

// Writes one realistic case into the case database of a data folder (created when missing): a
// case with one sale group, its sale result and a land property with its figures and its ground
// rent, a building and a common-use property; and a second group with a condominium unit on its
// site. Used to show the entry screens filled. The case's code, or 0 when nothing could be written.
qint32 WriteSampleEntryCase(const QString &folder);
