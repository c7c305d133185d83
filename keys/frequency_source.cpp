/*
 * Holds one process-wide record of the frequency file's path, header identity and loaded file,
 * guarded by a single lock. SetFrequencyFolder resets it; CurrentFrequencyIdentity compares the
 * file's stamp and rereads the header when it has changed; FrequencyFileOf takes such an identity
 * and loads the whole file, handing out a shared pointer that stays valid after the record drops
 * its own.
 */
#include "keys/frequency_source.h"

#include <platform/kernel.h>

#include <mutex>

namespace {

struct Source {
    std::mutex lock;
    std::u16string path;  // empty: no frequency
    bool stamped = false;
    FILE_STAMP stamp{};
    FrequencyIdentity identity;
    std::shared_ptr<const FrequencyFile> file;
    std::function<void(const std::u16string&, const std::string&)> complaint;
    bool complained = false;
};

Source& TheSource() {
    static Source* source = new Source;  // kept to the end, for the search worker
    return *source;
}

// Runs with the lock held, so the complaint must not call this module's functions: the mutex is
// not recursive. While no complaint is set, the one chance to tell is not used up.
void Complain(Source& source, const std::string& why) {
    if (source.complained || !source.complaint)
        return;
    source.complained = true;
    source.complaint(source.path, why);
}

}  // namespace

void SetFrequencyFolder(const std::u16string& folder) {
    Source& source = TheSource();
    std::lock_guard<std::mutex> hold(source.lock);
    source.path.clear();
    if (!folder.empty())
        source.path = folder + (folder.back() == u'\\' ? u"" : u"\\") + kFrequencyFileName;
    // Forgetting the stamp forces a header read in the new folder.
    source.stamped = false;
    source.identity = {};
    source.file.reset();
}

void SetFrequencyComplaint(
    std::function<void(const std::u16string& path, const std::string& why)> complaint) {
    Source& source = TheSource();
    std::lock_guard<std::mutex> hold(source.lock);
    source.complaint = std::move(complaint);
}

FrequencyIdentity CurrentFrequencyIdentity() {
    Source& source = TheSource();
    std::lock_guard<std::mutex> hold(source.lock);
    if (source.path.empty())
        return {};
    FILE_STAMP stamp{};
    if (!GetFileStampW(source.path.c_str(), &stamp)) {
        // A file that comes back later is read afresh, even with the same stamp.
        source.stamped = false;
        source.identity = {};
        Complain(source, "no word frequency file");
        return {};
    }
    if (!source.stamped || !(stamp == source.stamp)) {
        // Set before the read, so a bad header is not read again until the stamp changes.
        source.stamped = true;
        source.stamp = stamp;
        source.file.reset();
        if (!ReadFrequencyIdentity(source.path, source.identity))
            Complain(source, "the word frequency file is not one this program reads");
    }
    return source.identity;
}

std::shared_ptr<const FrequencyFile> FrequencyFileOf(const FrequencyIdentity& identity) {
    Source& source = TheSource();
    std::lock_guard<std::mutex> hold(source.lock);
    if (identity.None() || source.path.empty())
        return nullptr;
    if (source.file && source.file->Identity() == identity)
        return source.file;
    std::string why;
    std::unique_ptr<FrequencyFile> file = FrequencyFile::FromFile(source.path, why);
    if (!file) {
        Complain(source, why);
        return nullptr;
    }
    if (!(file->Identity() == identity))
        return nullptr;  // replaced meanwhile: the next keys are made from the new one
    source.file = std::move(file);
    return source.file;
}
