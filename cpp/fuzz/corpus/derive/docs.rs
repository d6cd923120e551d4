/// Docs with "quotes" and \ backslash.
/** block doc */
#[doc = "x"]
struct D {
    //! inner doc in a field list
    a: u8,
}
