// File permissions for the Windows tests. Under Wine the tests run as an ordinary user
// (build-windows/wine-run.sh runs Wine as nobody when started by root), and on Windows a
// read-only file is read-only for everybody, administrators included: a file's permissions
// (its read-only attribute, which QFile::setPermissions sets) bind as they are. A folder's
// own permissions are its access list on Windows; its read-only attribute means nothing
// there, as under Wine, which does not enforce access lists either.
#pragma once

#include <QFileDevice>
#include <QString>

namespace testing_support {

// Permission sets for a file or folder, the same for owner, group and others.
namespace perms {
using P = QFileDevice;
constexpr P::Permissions r = P::ReadOwner | P::ReadGroup | P::ReadOther;
constexpr P::Permissions rw = r | P::WriteOwner | P::WriteGroup | P::WriteOther;
constexpr P::Permissions rx = r | P::ExeOwner | P::ExeGroup | P::ExeOther;
constexpr P::Permissions rwx = rx | rw;
}  // namespace perms

// Nothing to change: the permissions of files bind the test's user already.
class ScopedNobody {
public:
    ScopedNobody() = default;
    ScopedNobody(const ScopedNobody&) = delete;
    ScopedNobody& operator=(const ScopedNobody&) = delete;
    bool Binding() const { return true; }
};

class ScopedFilePermissions {
public:
    explicit ScopedFilePermissions(const QString&) {}
    bool Binding() const { return true; }
};

}  // namespace testing_support
