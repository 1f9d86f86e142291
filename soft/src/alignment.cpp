// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "alignment.h"

#include "alignment_tables.h"

namespace qv::soft {

namespace {

// Works out the positions of the other channels from a reference channel's by adding offsets
// chosen by model code, time base and, in one group, the mask of enabled channels. Both public
// functions map the model to a Group and hand over to derive, which looks up or computes four
// offsets and lets apply add them. The caller must fill positions[reference] beforehand, because
// it is read as the base and left unchanged.
enum class Group { Pair, G279, G535, G537, Pattern535 };

// Adds offsets[i] to the reference position for every other index; sums wrap in 32 bits.
void apply(std::int32_t* positions, std::uint16_t reference, const std::int16_t (&offsets)[4]) {
    const std::uint32_t base = static_cast<std::uint32_t>(positions[reference]);
    for (std::uint16_t i = 0; i < 4; ++i)
        if (i != reference)
            positions[i] = static_cast<std::int32_t>(base + static_cast<std::uint32_t>(static_cast<std::int32_t>(offsets[i])));
}

void derive(Group group, std::uint16_t timeBase, std::uint16_t reference, std::uint16_t channelMask,
            std::int32_t* positions) {
    if (reference > 3) return;
    if (timeBase > 7) {
        // From time base 8 on no offset applies: entries 0 and 1 take the reference value, while 2
        // and 3 keep what the caller put there.
        for (std::uint16_t i = 0; i < 2; ++i)
            if (i != reference) positions[i] = positions[reference];
        return;
    }
    switch (group) {
    case Group::G279:
        apply(positions, reference, tables::kGroup279[timeBase][reference]);
        return;
    case Group::G535:
        apply(positions, reference, tables::kGroup535[timeBase][reference]);
        return;
    case Group::G537:
        apply(positions, reference, tables::kGroup537[timeBase][reference]);
        return;
    case Group::Pattern535: {
        // Time bases 5 to 7 use rows 0 to 2 of a table that ignores the channel mask.
        if (timeBase >= 5) {
            apply(positions, reference, tables::kPattern535Slow[timeBase - 5][reference]);
            return;
        }
        // Channels pair as 0/1 and 2/3. Reference 2 with mask 0b0101 finds partner 3 off, channel
        // 0 on and channel 1 off, giving column 1; column 0 means both or neither.
        const unsigned partner = reference ^ 1u;
        const unsigned lower = reference < 2 ? 2u : 0u;
        const bool partnerOn = (channelMask >> partner) & 1u;
        const bool lowerOn = (channelMask >> lower) & 1u;
        const bool upperOn = (channelMask >> (lower + 1)) & 1u;
        const int column = lowerOn == upperOn ? 0 : lowerOn ? 1 : 2;
        apply(positions, reference, tables::kPattern535[timeBase][reference][partnerOn ? 1 : 0][column]);
        return;
    }
    case Group::Pair: {
        const std::int16_t d = static_cast<std::int16_t>(tables::kPairSpacing[timeBase]);
        const std::int16_t r = static_cast<std::int16_t>(reference % 2);
        std::int16_t offsets[4];
        // Channels of the reference's parity get 0: reference 1 yields d, 0, d, 0 and reference 0
        // yields 0, -d, 0, -d.
        for (int i = 0; i < 4; ++i) offsets[i] = static_cast<std::int16_t>(d * (r - i % 2));
        apply(positions, reference, offsets);
        return;
    }
    }
}

}  // namespace

void derive_positions(std::uint16_t timeBase, std::uint16_t reference, std::int32_t* positions, std::uint16_t model) {
    Group group = Group::Pair;
    if (model == 279) group = Group::G279;
    else if (model == 535 || model == 536 || model == 584) group = Group::G535;
    else if (model == 537) group = Group::G537;
    // A mask of 0 has no effect, since only Pattern535 reads it and this function never selects
    // that group.
    derive(group, timeBase, reference, 0, positions);
}

void derive_positions_by_pattern(std::uint16_t timeBase, std::uint16_t reference, std::uint16_t channelMask,
                                 std::int32_t* positions, std::uint16_t model) {
    Group group = Group::Pair;
    if (model == 279) group = Group::G279;
    else if (model == 535 || model == 536) group = Group::Pattern535;
    derive(group, timeBase, reference, channelMask, positions);
}

}  // namespace qv::soft
