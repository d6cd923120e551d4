#[derive(Nullwipe)]
pub struct Secret {
    key: [u8; 32],
    #[nullwipe(skip)]
    id: u64,
    pub(crate) name: String,
}
