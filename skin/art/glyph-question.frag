    <path d="M16.6 17a3.5 3.5 0 1 1 5.1 3.1c-1.1.6-1.7 1.3-1.7 2.6v.5"/>
    <circle cx="20" cy="27" r="1.5" fill="#FFFFFF" stroke="none"/>
