// For every galaxy cell, the ready list of systems within five cells of it.
#pragma once
#include <cstdint>

#include "galaxy/star_map.h"

constexpr int kViewRadius = 5;  // cells on each side of the cell a list belongs to

// One entry of a list: the cell of a nearby system.
struct ViewNode {
    int32_t x, y;
};

// The list of one cell: every cell with a system within five cells of it, x
// ascending and, for equal x, y ascending. It is made of up to eleven runs, one
// per column of the square, each a slice of that column's occupied rows, so
// the lists of the whole galaxy take one entry per system instead of one per
// (cell, system) pair. Walked with a range for; valid while the tree stands.
class ViewList {
public:
    class Iterator {
    public:
        ViewNode operator*() const { return ViewNode{x_, rows_[index_]}; }
        Iterator& operator++() {
            ++index_;
            settle();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return x_ != other.x_ || index_ != other.index_; }

    private:
        friend class ViewList;
        Iterator(const ViewingLists* lists, int x, int lastX, int lowY, int highY)
            : rows_(lists ? lists->rows.data() : nullptr), from_(lists ? lists->rowsFrom.data() : nullptr),
              x_(x), lastX_(lastX), lowY_(lowY), highY_(highY) {
            if (from_ && x_ <= lastX_) enterColumn();
            settle();
        }
        void enterColumn() {
            index_ = from_[x_ * kViewColumnEntries + lowY_];
            end_ = from_[x_ * kViewColumnEntries + highY_ + 1];
        }
        // Moves past the columns whose run is used up; at the end x is past the last column.
        void settle() {
            while (x_ <= lastX_ && index_ >= end_) {
                if (++x_ > lastX_ || !from_) {
                    x_ = lastX_ + 1;
                    index_ = end_ = 0;
                    return;
                }
                enterColumn();
            }
        }
        const int16_t* rows_;
        const int32_t* from_;
        int32_t x_, lastX_, lowY_, highY_;
        int32_t index_ = 0, end_ = 0;
    };

    ViewList(const ViewingLists* lists, int firstX, int lastX, int lowY, int highY)
        : lists_(lists), firstX_(firstX), lastX_(lastX), lowY_(lowY), highY_(highY) {}
    Iterator begin() const { return Iterator(lists_, firstX_, lastX_, lowY_, highY_); }
    Iterator end() const { return Iterator(nullptr, lastX_ + 1, lastX_, lowY_, highY_); }
    bool empty() const { return !(begin() != end()); }

private:
    const ViewingLists* lists_;  // null before the tree is built
    int32_t firstX_, lastX_, lowY_, highY_;  // the square around the cell, cut at the galaxy's edges
};

// The list of cell (x, y); empty before the tree is built.
ViewList viewList(const StarGrid& grid, int x, int y);

// Start-up, once, right after loadStarMap. Logs "Building viewing tree".
void buildViewingTree(StarGrid& grid);
// Drops the lists; every list is empty again. The game keeps its tree for the
// whole run; tests and benchmarks that build many use this.
void freeViewingTree(StarGrid& grid);
