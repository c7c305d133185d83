// The one loop of every look-up over a catalogue, and what every matcher of one dictionary
// checks as it goes.
//
// A look-up is a matcher for one dictionary (the walk's title and text tests, pinyin, English,
// a sentence's headwords) run by ForEachSelectedDict over the selected dictionaries in
// catalogue order. A matcher asks RecordCheck before each record it looks at, so that the
// cancel flag, the pulses and the damage checks are the same in every mode, and tries the
// dictionary's key index first with ThroughKeys where the keys serve it, walking when they do
// not. Every matcher only reads the dictionaries; the caller keeps them from being opened or
// closed meanwhile (CDictCatalog::SetSearchRunning) and opens again those whose files changed
// before it starts (CDictCatalog::ReopenChanged).
#pragma once

#include <platform/kernel.h>

#include <atomic>
#include <functional>
#include <memory>

#include "dict/catalog.h"
#include "keys/key_index.h"
#include "keys/key_search.h"

// Called now and then during a look-up (after every kPulseEntries records, groups included,
// and once at the end of each dictionary), so that a caller can act on time passing even
// while no hit comes, for instance to pass on hits it has been holding.
using WalkPulse = std::function<void()>;
constexpr int kPulseEntries = 256;

// The checks between the records of one dictionary's look-up.
class RecordCheck {
  public:
    // `cancel` and `pulse` (may be empty) must outlive the check.
    RecordCheck(const CDict& dict, const std::atomic<bool>& cancel, const WalkPulse& pulse);

    // Before each record: false when the look-up is cancelled or the dictionary's views have
    // been found damaged (Damaged); every kPulseEntries records it looks at the views again
    // and gives the pulse.
    bool Next() {
        if (Cancelled() || failed_)
            return false;
        if (--untilPulse_ == 0)
            return Pulse();
        return true;
    }
    // Whether a view of the dictionary has read zeros where its file was cut short: what the
    // index points to is then gone, and the dictionary's part of the look-up ends there (the
    // next search opens it again). Polls one counter; the views are looked at only when some
    // view of the process has been damaged since the last look. A matcher asks it once more
    // before it gives a hit, and after a scan that may have covered megabytes.
    bool ViewsFailed() { return failed_ || (GetViewRepairCount() != repairs_ && LookAtViews()); }
    bool Cancelled() const { return cancel_.load(std::memory_order_relaxed); }
    bool Damaged() const { return failed_; }

  private:
    bool Pulse();
    bool LookAtViews();

    const CDict& dict_;
    const std::atomic<bool>& cancel_;
    const WalkPulse& pulse_;
    int untilPulse_ = kPulseEntries;
    DWORD repairs_;
    bool failed_;
};

// Runs `matcher` on each selected dictionary of the catalogue, in catalogue order, each
// followed by a pulse, until a matcher returns false (it was cancelled) or the cancel flag is
// found set between two dictionaries.
void ForEachSelectedDict(CDictCatalog& catalog, const std::atomic<bool>& cancel,
                         const WalkPulse& pulse, const std::function<bool(CDict& dict)>& matcher);

// How a look-up through the key index went.
enum class KeysAnswer {
    kAnswered,  // the keys answered it
    kNone,      // the dictionary has no keys to be had, or they were refused twice: walk
    kGiveUp,    // the dictionary's own files were found damaged: it gives nothing
};

// Runs `lookUp` on the key index of an open dictionary, at most twice: keys that a look-up
// finds damaged (it returns KeyLookup::kDamaged, or the key file's view was damaged while it
// read) are refused (RefuseKeys) and the look-up is made again on the keys KeysFor gives then.
// `lookUp` may set `giveUp` when it finds the dictionary's own views damaged.
// On kAnswered, `keys` holds the keys that answered.
using KeysLookUp = std::function<KeyLookup(const KeyIndex& keys, bool& giveUp)>;
KeysAnswer ThroughKeys(CDict& dict, const KeysLookUp& lookUp,
                       std::shared_ptr<const KeyIndex>* keys = nullptr);
