struct Pair<T>(pub T, #[nullwipe(skip)] u8) where T: Clone;
