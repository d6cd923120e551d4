struct S;
