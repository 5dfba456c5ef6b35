#pragma once
/// \class zv::ObjectListIterator
/// Walks an ObjectList front to back. Reads the list's count on every call,
/// so it stays safe (if shortened) when the list loses entries meanwhile.

namespace zv {

class Object;
class ObjectList;

class ObjectListIterator {
  public:
    /// Starts at the first entry. The list must outlive the iterator.
    explicit ObjectListIterator(const ObjectList* p_list);

    /// Back to the first entry.
    void first();
    void next();
    /// Whether the iterator is past the last entry.
    bool isDone() const;
    /// The current entry, or null past the end.
    Object* currentObject() const;

  private:
    int index = 0;
    const ObjectList* p_list;
};

} // namespace zv
