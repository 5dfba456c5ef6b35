#pragma once
/// \class zv::ObjectList
/// An ordered, growable array of non-owning Object pointers. Copies own
/// their own array, never the objects. Duplicates are allowed.

namespace zv {

class Object;

class ObjectList {
  public:
    ObjectList();
    ObjectList(const ObjectList& other);
    ObjectList& operator=(const ObjectList& other);
    ~ObjectList();

    /// Appends; -1 for a null pointer or when the array cannot grow.
    int insert(Object* p_o);
    /// Removes the first occurrence; -1 if absent.
    int remove(Object* p_o);
    /// Empties the list; the objects are untouched.
    void clear();
    bool isEmpty() const;
    int getCount() const;

    /// This list followed by the non-null entries of the other.
    ObjectList operator+(const ObjectList& other) const;

    /// Range-for support: for (Object* p_o : list).
    Object* const* begin() const { return list; }
    Object* const* end() const { return list + count; }

  private:
    friend class ObjectListIterator;

    int count = 0;
    int capacity = 0;
    Object** list = nullptr;
};

} // namespace zv
