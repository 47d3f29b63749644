#include "game/puzzle/process.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/repository.h"
#include "game/puzzle/hint_seed.h"

gcProcess::gcProcess() {
    for (int key : {GECellSet::All, GECellSet::Filled, GECellSet::FilledAndOpened, GECellSet::Selected}) {
        sets_[key];
    }
}

gcProcess::~gcProcess() = default;

bool gcProcess::startLevel(std::string_view xml, GG_PARSE_ERROR* error) {
    clear();
    gcLevelFile level;
    if (!readPlayableLevel(xml, level, error)) {
        return false;
    }
    level_ = level;
    grid_ = GG_GRID();
    static_cast<GG_LEVEL_SETTINGS&>(grid_) = level_.settings;
    loadCells(level_.types, grid_);
    assignBonuses(grid_.bonuses);
    buildClues();
    return true;
}

bool gcProcess::startLevelResource(KCRepository& repository, const std::string& name, GG_PARSE_ERROR* error) {
    KCFileEntry* entry = repository.findFile(name);
    if (entry == nullptr) {
        clear();
        return failParse(error, 0, "level \"" + name + "\" not found");
    }
    if (repository.loadBytes(*entry) != 1 || !entry->bytes) {
        clear();
        return failParse(error, 0, "level \"" + name + "\" cannot be read");
    }
    const std::string_view text(reinterpret_cast<const char*>(entry->bytes.get()), entry->length);
    return startLevel(text, error);
}

void gcProcess::loadCells(const std::vector<int>& types, const GG_GRID& grid) {
    int column = 0;
    int row = 0;
    for (int type : types) {
        owned_.push_back(std::make_unique<gcElement>(column, row, type));
        gcElement* cell = owned_.back().get();
        sets_[GECellSet::All].push_back(cell);
        if (cell->isPicture()) {
            sets_[GECellSet::Filled].push_back(cell);
        }
        if (++column == grid.columns()) {
            column = 0;
            ++row;
        }
    }
    layoutCells();
}

void gcProcess::layoutCells() {
    for (gcElement* cell : sets_[GECellSet::All]) {
        cell->width = grid_.elSize.x;
        cell->height = grid_.elSize.y;
        cell->topLeft = {grid_.origin.x + static_cast<float>(cell->column * grid_.elSize.x),
                         grid_.origin.y + static_cast<float>(cell->row * grid_.elSize.y)};
        cell->position = {cell->topLeft.x + 0.5f * static_cast<float>(grid_.elSize.x),
                          cell->topLeft.y + 0.5f * static_cast<float>(grid_.elSize.y)};
        cell->scale = 1.0f;
    }
}

void gcProcess::assignBonuses(unsigned count) {
    gcCellList pool = sets_[GECellSet::Filled];
    // Fisher-Yates on the C runtime's generator, which nobody seeds: the same picks every run.
    for (std::size_t i = pool.size(); i > 1; --i) {
        const std::size_t j = static_cast<std::size_t>(std::rand()) % i;
        std::swap(pool[i - 1], pool[j]);
    }
    const std::size_t n = std::min<std::size_t>(count, pool.size());
    for (std::size_t i = 0; i < n; ++i) {
        pool[i]->bonus = true;
    }
}

void gcProcess::buildClues() {
    const gcCellList& all = sets_[GECellSet::All];
    if (grid_.columns() <= 0 || grid_.rows() <= 0 ||
        all.size() != static_cast<std::size_t>(grid_.columns()) * static_cast<std::size_t>(grid_.rows())) {
        numbers_.clear();
        return;
    }
    numbers_.build(grid_.columns(), grid_.rows(), all);
}

void gcProcess::clear() {
    numbers_.clear();
    for (auto& [key, list] : sets_) {
        list.clear();
    }
    owned_.clear();
}

gcElement* gcProcess::cellAt(int column, int row) const {
    const gcCellList& all = cells(GECellSet::All);
    if (all.empty() || column < 0 || row < 0 || column >= grid_.columns() || row >= grid_.rows()) {
        return nullptr;
    }
    const std::size_t index = static_cast<std::size_t>(column + grid_.columns() * row);
    return index < all.size() ? all[index] : nullptr;
}

const gcCellList& gcProcess::cells(int key) const {
    static const gcCellList kEmpty;
    const auto it = sets_.find(key);
    return it == sets_.end() ? kEmpty : it->second;
}

float gcProcess::completionFraction() const {
    const gcCellList& filled = cells(GECellSet::Filled);
    if (filled.empty()) {
        return 0.0f;  // no picture loaded: never solved
    }
    return static_cast<float>(cells(GECellSet::FilledAndOpened).size()) / static_cast<float>(filled.size());
}

gcElement* gcProcess::chooseHintCell() const {
    gcCellList candidates;
    for (gcElement* cell : cells(GECellSet::Filled)) {
        if (!cell->opened && !cell->blocked) {
            candidates.push_back(cell);
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    return candidates[advanceHintSeed() % candidates.size()];
}

void gcProcess::setBlocked(bool flag) {
    for (gcElement* cell : sets_[GECellSet::All]) {
        cell->blocked = flag;
    }
}

void gcProcess::setBlocked(const std::vector<GG_POINT>& points, bool flag) {
    for (const GG_POINT& point : points) {
        if (gcElement* cell = cellAt(point.column, point.row)) {
            cell->blocked = flag;
        }
    }
}

void gcProcess::onLevelStarted() { setBlocked(false); }

void gcProcess::onCellOpened(gcElement& cell) {
    numbers_.markRunsDone(cell.row, cell.column);
    if (cell.isPicture()) {
        sets_[GECellSet::FilledAndOpened].push_back(&cell);
    }
}

void gcProcess::onOpenUndone(const gcCellList& undone) {
    for (const gcElement* cell : undone) {
        numbers_.undoCell(*cell);
    }
    gcCellList& opened = sets_[GECellSet::FilledAndOpened];
    for (const gcElement* cell : undone) {
        const auto it = std::find(opened.begin(), opened.end(), cell);
        if (it != opened.end()) {
            opened.erase(it);
        }
    }
}
