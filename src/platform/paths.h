#pragma once

#include <QString>

/// Whether two recorded paths name one file. Drive-letter and UNC paths, which come from other devices, compare
/// without regard to case and to "/" against "\"; every other path compares exactly, since here `A.txt` and
/// `a.txt` are two files. Two empty texts are the same path.
bool isSamePath(const QString& first, const QString& second);
/// A text that two paths share exactly when `isSamePath` takes them for one file, for keying paths in a hash.
QString pathIdentity(const QString& path);

/// Whether a document lies where reaching it may hang or fail: a UNC path, an "http:" or "https:" address, a drive
/// letter (no such drive here), or a file on a network or optical mount of the mount table. The path itself is never
/// touched, so a dead network share cannot block the caller.
bool isRemotePath(const QString& path);
