pub(in crate::a) struct V {
    pub(super) a: u8,
    pub(self) b: u8,
    pub c: u8,
}
