/*
 * Maps difficulty bands to and from their names and assigns a band to a checked result. Non-unique
 * results get none. A result that needs probing is Hard only when no search or guess was needed.
 * Line-solvable results split into Easy or Medium by score.
 */
#include "game/puzzle/nonogram/difficulty_band.h"

#include "game/puzzle/nonogram/difficulty.h"

const char* bandName(GEDifficultyBand band) {
    switch (band) {
        case GEDifficultyBand::Easy: return "easy";
        case GEDifficultyBand::Medium: return "medium";
        case GEDifficultyBand::Hard: return "hard";
    }
    // Reached only for a value outside the three enumerators.
    return "easy";
}

bool parseBand(std::string_view text, GEDifficultyBand& band) {
    for (GEDifficultyBand candidate : {GEDifficultyBand::Easy, GEDifficultyBand::Medium, GEDifficultyBand::Hard}) {
        if (text == bandName(candidate)) {
            band = candidate;
            return true;
        }
    }
    return false;
}

bool bandOf(const GG_SOLVE_RESULT& result, GEDifficultyBand& band) {
    if (result.verdict != GESolveVerdict::Unique) {
        return false;
    }
    if (!result.lineSolvable) {
        // Probing decided every cell: no guess was made.
        if (result.decidedBeforeSearch < result.cells || result.branches > 0) {
            return false;
        }
        band = GEDifficultyBand::Hard;
        return true;
    }
    const GG_DIFFICULTY difficulty = measureDifficulty(result);
    // 10 x 10: size is 2 x log2(100), about 13.3, so a rest up to about 6.6 is Easy; above that,
    // Medium.
    band = difficulty.score() - difficulty.size <= kEasyLogicShare * difficulty.size ? GEDifficultyBand::Easy : GEDifficultyBand::Medium;
    return true;
}
