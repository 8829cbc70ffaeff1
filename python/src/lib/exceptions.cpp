/*
 * Creates the module's two exception types on first use and keeps each in a process-wide pointer.
 * Core and binding errors become IlvexError carrying their message as a `str`, and internal
 * failures become the panic type. If IlvexError cannot be created, the failure becomes a C++
 * exception that trap_panics reports as a panic; if the panic type cannot be created, it stays
 * null and is tried again on the next call.
 */
#include "exceptions.hpp"

#include <stdexcept>

namespace ilvex::py {
namespace {

// The process-wide exception types; the interpreter lock serialises their
// one-time creation.
PyObject* error_type = nullptr;
PyObject* panic_type = nullptr;

PyObject* panic_exception_type() {
    if (panic_type == nullptr) {
        panic_type = PyErr_NewExceptionWithDoc(
            "ilvex.PanicException",
            "An internal invariant of ilvex failed; this is a bug, not an error in the input.",
            PyExc_BaseException, nullptr);
    }
    return panic_type;
}

}  // namespace

PyObject* ilvex_error_type() {
    if (error_type == nullptr) {
        error_type = PyErr_NewExceptionWithDoc("ilvex.IlvexError", "An ilvex error.",
                                               PyExc_Exception, nullptr);
        if (error_type == nullptr) {
            PyErr_Clear();
            // Clearing first leaves no stale Python error behind the exception that trap_panics
            // will raise in its place.
            throw std::runtime_error("Failed to initialize new exception type.");
        }
    }
    return error_type;
}

PyObject* core_error_to_py(const Error& error) { return binding_error(error_message(error)); }

PyObject* binding_error(const std::string& message) {
    PyObject* text = PyUnicode_FromStringAndSize(message.data(), static_cast<Py_ssize_t>(message.size()));
    if (text == nullptr) return nullptr;
    // PyErr_SetObject takes its own reference to the value, so the local one is dropped next.
    PyErr_SetObject(ilvex_error_type(), text);
    Py_DECREF(text);
    return nullptr;
}

void raise_panic(const char* message) noexcept {
    PyObject* type = panic_exception_type();
    if (type == nullptr) return;  // the interpreter's own failure stays pending
    PyErr_SetString(type, message);
}

}  // namespace ilvex::py
