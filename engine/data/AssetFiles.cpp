/*
 * Finds asset files on disk and holds them to their folder. The containment tests go through
 * Inside, which resolves links on both sides first, so a link is judged by where it leads.
 * ListAssetFiles throws DataError for an entry that has the wanted extension but is not a regular
 * file, while ResolveWrittenPath reports through the context, at the place where the path was
 * written.
 */
#include "engine/data/AssetFiles.h"

#include "engine/core/FileKind.h"
#include "engine/data/DataError.h"
#include "engine/data/DecodeContext.h"

#include <algorithm>
#include <system_error>

namespace engine {

namespace {
// The path with every link and "." or ".." resolved, as far as it exists.
std::filesystem::path Resolved(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path resolved =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
    // When links cannot be resolved, the path is only tidied as text.
    return error ? std::filesystem::absolute(path).lexically_normal() : resolved;
}

bool Inside(const std::filesystem::path& folder, const std::filesystem::path& path) {
    const std::filesystem::path root = Resolved(folder);
    const std::filesystem::path target = Resolved(path);
    // Compares whole path components, not characters: /data2/x parts from the root /data at
    // "data2" and is outside. The folder itself counts as inside.
    const auto [rootEnd, targetAt] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return rootEnd == root.end();
}

std::string KindOf(const std::filesystem::file_status status) {
    // The status follows links, so a listed entry that is not found is a link whose target is
    // missing.
    return status.type() == std::filesystem::file_type::not_found
               ? "a link that leads nowhere"
               : std::string(NotARegularFile(status.type()));
}
} // namespace

void RequireInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path) {
    if (!Inside(folder, path)) {
        throw DataError(path.string(), "",
                        "leads outside the asset folder " + folder.string() + " (to " +
                            Resolved(path).string() + "); data must stay inside its folder");
    }
}

std::vector<std::filesystem::path> ListAssetFiles(const std::filesystem::path& folder,
                                                  std::string_view subfolder, std::string_view extension,
                                                  bool recursive) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path root = folder / subfolder;
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        return files;
    }
    RequireInsideFolder(folder, root);
    auto take = [&](const std::filesystem::directory_entry& entry) {
        std::error_code entryError;
        const std::filesystem::file_status status = entry.status(entryError);
        const bool link = entry.is_symlink(entryError);
        // Without recursion a folder is handled like other entries: one named x.json goes on to
        // fail as not a regular file.
        if (recursive && std::filesystem::is_directory(status)) {
            // Its files are listed on their own; a linked folder is not followed.
            if (link) {
                RequireInsideFolder(folder, entry.path());
            }
            return;
        }
        // Tested before the link, so entries with another extension are passed over wherever they
        // lead.
        if (entry.path().extension() != extension) {
            return;
        }
        if (link) {
            RequireInsideFolder(folder, entry.path());
        }
        if (!std::filesystem::is_regular_file(status)) {
            throw DataError(entry.path().string(), "", "cannot be read: " + KindOf(status));
        }
        files.push_back(entry.path());
    };
    if (recursive) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            take(entry);
        }
    } else {
        for (const auto& entry : std::filesystem::directory_iterator(root)) {
            take(entry);
        }
    }
    // Directory iteration has no fixed order; sorting makes the result the same on each run.
    std::sort(files.begin(), files.end());
    return files;
}

std::filesystem::path ResolveWrittenPath(const std::filesystem::path& folder,
                                         const std::filesystem::path& file, const std::string& written,
                                         const DecodeContext& context) {
    const std::filesystem::path path(written);
    if (written.empty() || path.is_absolute()) {
        context.Fail("\"" + written + "\" must be a path relative to " + file.parent_path().string());
    }
    // For the file data/sprites/a.json, "../img/b.png" gives data/img/b.png. The ".." is removed
    // as text, and Inside then follows links. Whether the target exists is not checked.
    const std::filesystem::path target = (file.parent_path() / path).lexically_normal();
    if (!Inside(folder, target)) {
        context.Fail("\"" + written + "\" leads outside the asset folder " + folder.string());
    }
    return target;
}

} // namespace engine
