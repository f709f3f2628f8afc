/*
 * Builds the Italian text of file errors. reasonOf turns an errno value into a short reason,
 * falling back to a generic text plus the standard library's message for numbers it does not list.
 * Both FileError constructors join the action, the path or paths, and that reason into one
 * std::runtime_error message, keeping the error number.
 */
#include "common/file_error.h"

#include <cerrno>
#include <system_error>

namespace lumetra {

std::string reasonOf(int error) {
    switch (error) {
    case EACCES:
        return "permesso negato";
    case EPERM:
        return "operazione non permessa";
    case ENOENT:
        return "file o cartella inesistente";
    case ENOTDIR:
        return "non è una cartella";
    case EISDIR:
        return "è una cartella";
    case EEXIST:
        return "esiste già";
    case ENOTEMPTY:
        return "cartella non vuota";
    case ENOSPC:
        return "spazio esaurito sul dispositivo";
    case EDQUOT:
        return "quota del disco superata";
    case EROFS:
        return "file system in sola lettura";
    case EIO:
        return "errore di input/output";
    case EBUSY:
        return "dispositivo o risorsa occupati";
    case EXDEV:
        return "le due cartelle sono su file system diversi";
    case ELOOP:
        return "troppi livelli di collegamenti simbolici";
    case ENAMETOOLONG:
        return "nome troppo lungo";
    case EMLINK:
        return "troppi collegamenti";
    // Both the per-process and the system-wide open-file limits get the same text.
    case EMFILE:
    case ENFILE:
        return "troppi file aperti";
    case ENOMEM:
        return "memoria esaurita";
    case EINVAL:
        return "argomento non valido";
    case EPIPE:
        return "chi leggeva ha chiuso la pipe";
    default:
        // An unlisted number n gives "errore di sistema n (" followed by the generic category's
        // message and ")".
        return "errore di sistema " + std::to_string(error) + " (" +
               std::generic_category().message(error) + ")";
    }
}

// For example, action "aprire", path cap.pv and ENOENT give "impossibile aprire cap.pv: file o
// cartella inesistente".
FileError::FileError(const std::string& action, const std::filesystem::path& path, int error)
    : std::runtime_error("impossibile " + action + " " + path.string() + ": " + reasonOf(error)),
      error_(error) {}

// The two-path form places " in " between source and destination, so the caller's action verb
// should read naturally before both.
FileError::FileError(const std::string& action, const std::filesystem::path& from,
                     const std::filesystem::path& to, int error)
    : std::runtime_error("impossibile " + action + " " + from.string() + " in " + to.string() +
                         ": " + reasonOf(error)),
      error_(error) {}

} // namespace lumetra
