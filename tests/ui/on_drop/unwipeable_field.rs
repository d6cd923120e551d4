// A field type that is neither `Nullwipe` nor `NullwipeOnDrop` cannot be dropped by the derived code.
use nullwipe_derive::NullwipeOnDrop;

pub struct Plain;

#[derive(NullwipeOnDrop)]
pub struct Holder {
    pub plain: Plain,
}
