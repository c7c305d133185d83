/*
 * Runs a matcher over the selected dictionaries and lets a dictionary be answered from its key
 * index before it is walked. Damage is noticed through one count of view repairs: while the count
 * stands still no view is looked at, and a change sends the code to the views concerned.
 */
#include "engine/dict_loop.h"

#include <memory>

#include "keys/key_store.h"

RecordCheck::RecordCheck(const CDict& dict, const std::atomic<bool>& cancel, const WalkPulse& pulse)
    : dict_(dict),
      cancel_(cancel),
      pulse_(pulse),
      repairs_(GetViewRepairCount()),
      failed_(dict.ViewsDamaged()) {}

bool RecordCheck::Pulse() {
    untilPulse_ = kPulseEntries;
    if (ViewsFailed())
        return false;
    if (pulse_)
        pulse_();
    return true;
}

bool RecordCheck::LookAtViews() {
    // The count is taken before the views are looked at, so a repair that comes between the two
    // still differs from repairs_ and brings another look.
    repairs_ = GetViewRepairCount();
    failed_ = dict_.ViewsDamaged();
    return failed_;
}

void ForEachSelectedDict(CDictCatalog& catalog, const std::atomic<bool>& cancel,
                         const WalkPulse& pulse, const std::function<bool(CDict& dict)>& matcher) {
    for (const auto& dict : catalog.dicts) {
        if (!dict->selected)
            continue;
        // A matcher that returns false ends the whole loop, and its dictionary gets no closing
        // pulse.
        if (cancel.load(std::memory_order_relaxed) || !matcher(*dict))
            return;
        if (pulse)
            pulse();
    }
}

KeysAnswer ThroughKeys(CDict& dict, const KeysLookUp& lookUp,
                       std::shared_ptr<const KeyIndex>* answered) {
    for (int attempt = 0; attempt < 2 && dict.opened; ++attempt) {
        const std::shared_ptr<const KeyIndex> keys = KeysFor(dict);
        if (!keys)
            return KeysAnswer::kNone;
        const DWORD repairs = GetViewRepairCount();
        bool giveUp = false;
        KeyLookup answer = lookUp(*keys, giveUp);
        if (giveUp)
            return KeysAnswer::kGiveUp;
        // A key file cut short under its view reads zeros from there on: keys read so are
        // refused.
        if (answer == KeyLookup::kFound && GetViewRepairCount() != repairs && keys->MappedView() &&
            IsViewDamaged(keys->MappedView()))
            answer = KeyLookup::kDamaged;
        if (answer == KeyLookup::kFound) {
            if (answered)
                *answered = keys;
            return KeysAnswer::kAnswered;
        }
        // Any answer but kFound comes here, on the second attempt too, so those keys are refused
        // before the caller is told to walk.
        RefuseKeys(dict);
    }
    return KeysAnswer::kNone;
}
